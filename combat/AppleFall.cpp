/*
 * Turns on gravity for a hanging body; damage and collisions both end in fall, which takes the
 * gravity flag itself as the sign that the object has already dropped.
 */
#include "combat/AppleFall.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void AppleFall::reflect(engine::Reflector<AppleFall>& r) {
    r.method("ApplyDamage", &AppleFall::ApplyDamage);
}

void AppleFall::awake() {
    myTransform = &gameObject();
    if (!getComponent<engine::Rigidbody>())
        log().warning("AppleFall '{0}': no rigid body; it cannot fall", gameObject().path());
}

void AppleFall::ApplyDamage(float /*damage*/) {
    fall();
}

void AppleFall::fall() {
    auto* rb = getComponent<engine::Rigidbody>();
    if (!rb || rb->useGravity()) return;
    if (auto* audio = getComponent<engine::AudioSource>()) {
        const float ts = time().timeScale();
        // The pitch follows the time scale: at 0.5 it lies between 0.375 and 0.5.
        audio->pitch = random().range(kMinPitch * ts, ts);
        audio->play();
    }
    rb->setUseGravity(true);
}

}  // namespace game
