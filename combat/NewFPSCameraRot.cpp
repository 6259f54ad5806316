/*
 * Stores the look axes and bobs at rest each physics step, and runs BecomeParent by name after a
 * delay, which relies on reflect registering that name.
 */
#include "combat/NewFPSCameraRot.h"

#include "engine/core/Input.h"

namespace game {

void NewFPSCameraRot::start() {
    invoke(kBecomeParentName, kAdoptDelay);
}

void NewFPSCameraRot::fixedUpdate() {
    mouseDirection = {input().axis(kMouseX), input().axis(kMouseY)};
    bob(1, 0);
}

void NewFPSCameraRot::BecomeParent() {
    originalRotation = transform().localRotation();
    if (becomeParentOfTheseGameObject.empty() || !becomeParentOfTheseGameObject.front()) return;
    const engine::Transform& first = becomeParentOfTheseGameObject.front()->transform();
    // The pose is copied before the loop, which moves this first object to its new parent's
    // origin.
    transform().setPosition(first.position());
    transform().setLocalPosition(first.localPosition());
    transform().setLocalEulerAngles(first.localEulerAngles());
    for (auto& obj : becomeParentOfTheseGameObject) {
        if (!obj) continue;
        obj->setParent(&gameObject());
        obj->transform().setPosition({});
        obj->transform().setLocalPosition({});
        obj->transform().setLocalEulerAngles({});
    }
}

}  // namespace game
