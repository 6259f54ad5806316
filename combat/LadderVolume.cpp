/*
 * Tests each frame whether the climber's feet are in the box and, while they are, rewrites the
 * climber's ladder line, facing, axis and flag. On the first frame outside, it clears the flag
 * once. A ladder that was not holding the climber leaves the flag alone, so several ladders can
 * share one climber.
 */
#include "combat/LadderVolume.h"

#include <cmath>

#include "combat/playercontroller.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void LadderVolume::start() {
    if (!climber)
        engine().log().warning("LadderVolume on " + gameObject().name() +
                               ": no climber; the ladder holds no one");
}

// Measures the offset along the box's own axes, so a tilted ladder works too. Points exactly on a
// face count as inside.
bool LadderVolume::contains(const engine::Vec3& world) const {
    const engine::Transform& tr = transform();
    const engine::Vec3 d = world - tr.position();
    return std::abs(engine::Vec3::dot(d, tr.right())) <= extents.x &&
           std::abs(engine::Vec3::dot(d, tr.up())) <= extents.y &&
           std::abs(engine::Vec3::dot(d, tr.forward())) <= extents.z;
}

void LadderVolume::update() {
    playercontroller* c = climber.get();
    if (!c) return;
    const engine::Vec3 feet = c->transform().position();
    const bool inside = contains(feet);
    if (inside) {
        const engine::Transform& tr = transform();
        const engine::Vec3 up = tr.up();
        // Keeps only the height along the ladder: feet 0.3 up and 0.2 to the side give the point
        // 0.3 up the centre line.
        c->ladderposition = tr.position() + up * engine::Vec3::dot(feet - tr.position(), up);
        c->ladderforward = tr.forward();
        c->climbdirection = up;
        c->climbladder = true;
    } else if (holding_) {
        c->climbladder = false;
    }
    holding_ = inside;
}

}  // namespace game
