#include "combat/GunSway.h"

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void GunSway::start() {
    if (engine::Camera* cam = engine::Camera::main(engine()))
        cameraObj = cam->gameObject().parent();
    if (FPSPlayer* p = FPSPlayer::Instance.get()) FPSWalkerComponent = p->FPSWalkerComponent;
}

void GunSway::update() {
    if (time().timeScale() <= 0 || time().deltaTime() <= 0 || !cameraObj) return;
    const engine::Vec3 cam = cameraObj->transform().eulerAngles();
    const float lean = FPSWalkerComponent ? FPSWalkerComponent->leanPos : 0.f;
    tempEulerAngles = {cam.x, cam.y, -kLeanRoll * lean};
    transform().setRotation(engine::Quat::euler(tempEulerAngles));
}

}  // namespace game
