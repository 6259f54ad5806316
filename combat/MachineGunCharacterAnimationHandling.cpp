/*
 * Each frame the heading from the gunner to a point far ahead of the main camera is compared with
 * the gunner's own rotation, and the angle switches one animator layer fully on or off. The angle
 * is class-wide, so with several gunners it holds the value of the last one updated.
 */
#include "combat/MachineGunCharacterAnimationHandling.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quat.h"
#include "engine/render/Camera.h"

namespace game {

engine::ClassWide<float> MachineGunCharacterAnimationHandling::angle{0};

void MachineGunCharacterAnimationHandling::start() {
    angle = 0;
    animator_ = getComponent<engine::Animator>();
}

void MachineGunCharacterAnimationHandling::update() {
    const engine::Camera* cam = engine::Camera::main(engine());
    if (!cam || !animator_) {
        if (!warned_)
            log().warning("MachineGunCharacterAnimationHandling: '{0}' has no {1}; its pose stays",
                          gameObject().name(), cam ? "animator" : "main camera");
        warned_ = true;
        return;
    }
    const engine::Transform& view = cam->transform();
    directionPos = view.position() + view.forward() * kLookDistance;
    engine::Vec3 look = directionPos - transform().position();
    // Height is dropped so that a camera looking up or down adds no angle.
    look.y = 0;
    angle = engine::Quat::angle(transform().rotation(), engine::Quat::lookRotation(look));
    animator_->setLayerWeight(kTurnedLayer, angle > kTurnedAngle ? 1.0f : 0.0f);
}

}  // namespace game
