/*
 * Tracks a distance along a straight line from the starting position and turns it into a body
 * position each physics step, reversing at both ends.
 */
#include "content/sniper/PlatformShuttle.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace content::sniper {

void PlatformShuttle::start() {
    body_ = getComponent<engine::Rigidbody>();
    origin_ = transform().position();
    if (!body_)
        engine().log().warning("PlatformShuttle on " + gameObject().name() +
                               ": no Rigidbody; the platform stays");
}

void PlatformShuttle::fixedUpdate() {
    engine::Rigidbody* b = body_.get();
    const float length = travel.length();
    if (!b || length <= 0) return;
    along_ += heading_ * speed * time().deltaTime();
    // Overshoot is clamped before the heading flips, so the next step moves off the end. With 5 m
    // at 1 m/s, 5.01 becomes 5 and the way back starts there.
    if (along_ >= length || along_ <= 0) {
        along_ = along_ >= length ? length : 0;
        heading_ = -heading_;
    }
    b->movePosition(origin_ + travel * (along_ / length));
}

}  // namespace content::sniper
