/*
 * Copies the collider's world pose onto this object's transform each frame; without a collider the
 * model keeps its pose.
 */
#include "enemies/CarWheel.h"

#include "engine/core/Transform.h"
#include "engine/physics/WheelCollider.h"

namespace game {

void CarWheel::update() {
    if (!targetWheel) return;
    engine::Vec3 p;
    engine::Quat q;
    targetWheel->getWorldPose(p, q);
    transform().setPosition(p);
    transform().setRotation(q);
}

}  // namespace game
