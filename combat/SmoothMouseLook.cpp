#include "combat/SmoothMouseLook.h"

#include <cmath>

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/InputControl.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void SmoothMouseLook::reflect(engine::Reflector<SmoothMouseLook>& r) {
    using S = SmoothMouseLook;
    r.field("rotationX", &S::rotationX)
        .field("rotationY", &S::rotationY)
        .field("sensitivity", &S::sensitivity)
        .field("smoothSpeed", &S::smoothSpeed);
}

float SmoothMouseLook::ClampAngle(float angle, float min, float max) {
    return CameraControl::ClampAngle(angle, min, max);
}

void SmoothMouseLook::start() {
    if (CameraControl* cc = CameraControl::ofMainCamera(engine())) playerObj = cc->playerObj;
    if (playerObj) {
        InputComponent = playerObj->getComponent<InputControl>();
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
    }
    if (auto* body = gameObject().getComponent<engine::Rigidbody>()) body->setFreezeRotation(true);
    // The start orientation: the yaw and pitch this object was given, without roll.
    const engine::Vec3 e = transform().eulerAngles();
    originalRotation = engine::Quat::euler(e.x, e.y, 0);
    sensitivityAmt = sensitivity;
    // The touch layer has no cursor to hide; the desktop cursor stays free so that the
    // on-screen buttons can be clicked (the mouse looks without a locked cursor).
}

void SmoothMouseLook::update() {
    const float scale = time().timeScale();
    const float smoothDt = time().smoothDeltaTime();
    if (scale <= 0 || smoothDt <= 0) return;  // paused
    const InputControl* in = InputComponent.get();
    const float lookX = in ? in->lookX : 0.f;
    const float lookY = in ? in->lookY : 0.f;
    const float previousX = rotationX;

    if (!dzAiming) {
        rotationX += lookX * sensitivityAmt * scale;
        rotationY += (invertVerticalLook ? -lookY : lookY) * sensitivityAmt * scale;
    }
    // Recoil that would carry the view past a limit is folded into the view.
    if (maximumY - lookY * sensitivityAmt * scale < recoilY) {
        rotationY += recoilY;
        recoilY = 0;
    }
    if (maximumX - lookX * sensitivityAmt * scale < recoilX) {
        rotationX += recoilX;
        recoilX = 0;
    }
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY - recoilY, maximumY - recoilY);
    inputY = rotationY + recoilY;

    xQuaternion = engine::Quat::angleAxis(rotationX + recoilX, engine::Vec3::up());
    yQuaternion = engine::Quat::angleAxis(rotationY + recoilY, -engine::Vec3::right());
    horizontalDelta = engine::mathf::deltaAngle(previousX, rotationX);

    if (thirdPerson) return;
    const engine::Quat target = originalRotation * xQuaternion * yQuaternion;
    engine::Quat q = target;
    if (time().time() - playerMovedTime >= kTeleportSnap)
        q = engine::Quat::slerp(transform().rotation(), target,
                                smoothSpeed * smoothDt * kSmoothRate / scale);
    const engine::Vec3 e = q.eulerAngles();
    transform().setRotation(engine::Quat::euler(e.x, e.y, 0));  // no roll
}

}  // namespace game
