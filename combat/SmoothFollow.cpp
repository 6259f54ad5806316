/*
 * Trails a target from behind: each lateUpdate eases yaw and height toward the target's, places
 * the object at the set distance and turns it to face the target. takeRagdoll replaces entry 0 of
 * the targets, which is followed only while randm is 0. distance and height are shared by the
 * whole class.
 */
#include "combat/SmoothFollow.h"

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Quat.h"

namespace game {

engine::ClassWide<float> SmoothFollow::distance{10};
engine::ClassWide<float> SmoothFollow::height{5};

void SmoothFollow::takeRagdoll() {
    engine::GameObject* ragdoll = engine().findWithTag(kRagdollTag);
    if (!ragdoll) return;
    if (target.empty()) target.resize(1);
    target[0] = ragdoll;
}

void SmoothFollow::lateUpdate() {
    engine::GameObject* t =
        randm >= 0 && size_t(randm) < target.size() ? target[size_t(randm)].get() : nullptr;
    if (!t) {
        if (!warned_)
            log().warning("SmoothFollow '{0}': no target at entry {1}; the camera stays put",
                          gameObject().name(), randm);
        warned_ = true;
        return;
    }
    const engine::Transform& at = t->transform();
    const float wantedYaw = at.eulerAngles().y;
    const float wantedHeight = at.position().y + height.get();
    const float dt = time().deltaTime();
    engine::Transform& me = transform();
    // The factor is the share of the remaining turn made this frame: a damping of 3 at 0.02 s
    // gives 0.06. lerpAngle takes the short way round, so 350 to 10 degrees is a turn of 20.
    const float yaw = engine::mathf::lerpAngle(me.eulerAngles().y, wantedYaw, rotationDamping * dt);
    const float y = engine::mathf::lerp(me.position().y, wantedHeight, heightDamping * dt);
    engine::Vec3 place =
        at.position() - engine::Quat::euler(0, yaw, 0) * engine::Vec3::forward() * distance.get();
    place.y = y;
    me.setPosition(place);
    me.lookAt(at);
}

}  // namespace game
