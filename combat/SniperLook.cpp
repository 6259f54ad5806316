/*
 * Turns look and movement input into the rig's rotation, the camera's pose and a world direction.
 * look() adds input and noise to raw angles, eases the shown angles after them and rotates the
 * turned object, while bob() moves only the camera within it. Kicks are set from outside and fade
 * in these two methods. The fades in look() are per call rather than per second, so it is meant to
 * run once a frame.
 */
#include "combat/SniperLook.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/render/Camera.h"

namespace game {

// The flag is the state wanted: true switches the gun's camera on.
void SniperLook::HideGun(bool visible) {
    if (engine::Camera* view = GunView.get()) view->setEnabled(visible);
}

engine::Vec3 SniperLook::turnMove(engine::Vec3 directionVector) {
    direction = directionVector;
    const float len = directionVector.length();
    // Zero input skips the division. A length of 0.5 comes out as 0.25 and a length of 2 as 1.
    if (len > 0) {
        const float scale = std::min(1.0f, len);
        directionVector = directionVector / len * (scale * scale);
    }
    // Only the heading is used, so looking up or down does not tilt the movement.
    const float yaw = turned().transform().eulerAngles().y;
    return engine::Quat::euler(0, yaw, 0) * directionVector;
}

// Takes off one turn at most: 370 becomes 10, but 730 becomes 370 and is then clamped.
float SniperLook::ClampAngle(float angle, float min, float max) {
    if (angle < -360) angle += 360;
    if (angle > 360) angle -= 360;
    return engine::mathf::clamp(angle, min, max);
}

void SniperLook::look() {
    const engine::Time& t = time();
    stunY += (0 - stunY) / kStunDecay;
    if (Noise) {
        const float now = t.time();
        const float r1 = float(random().range(-10, 10)), r2 = float(random().range(-10, 10));
        // With noiseX at 0.1 the target stays within 0.1 * 10 / 5 = 0.2.
        noisedeltaX +=
            t.timeScale() * ((noiseX * std::cos(now) * r1 / 5 - noisedeltaX) / kNoiseDamp);
        noisedeltaY +=
            t.timeScale() * ((noiseY * std::sin(now) * r2 / 5 - noisedeltaY) / kNoiseDamp);
    } else {
        noisedeltaX = noisedeltaY = 0;
    }
    rotationXtemp +=
        mouseDirection.x * sensitivityX * sensitivityXMult + noisedeltaX * breathHolderVal;
    rotationYtemp +=
        mouseDirection.y * sensitivityY * sensitivityYMult + noisedeltaY * breathHolderVal;
    // This is the weight of the old angle: Speed 30 with a 0.02 s step gives 0.6, so 40% of the
    // gap to the raw angle closes per call, and a higher Speed trails more.
    const float smooth = engine::mathf::clamp01(Speed * t.fixedDeltaTime());
    rotationX = engine::mathf::lerpUnclamped(rotationXtemp, rotationX, smooth);
    rotationY = engine::mathf::lerpUnclamped(rotationYtemp, rotationY, smooth);
    // Both angles are reset, as a raw yaw left near 360 would pull the eased one back there.
    if (rotationX >= kWrapLimit || rotationX <= -kWrapLimit) rotationX = rotationXtemp = 0;
    rotationX = ClampAngle(rotationX, minimumX, maximumX);
    rotationY = ClampAngle(rotationY, minimumY, maximumY);
    // The raw pitch is limited too, or input past the limit would pile up and have to be undone
    // before the view moved back.
    rotationYtemp = ClampAngle(rotationYtemp, minimumY, maximumY);
    // The kick joins after the clamp, so it can carry the view past the pitch limits.
    turned().transform().setLocalRotation(
        originalRotation * engine::Quat::angleAxis(rotationX, engine::Vec3::up()) *
        engine::Quat::angleAxis(rotationY + stunY, engine::Vec3::left()));
    breathHolderVal += (breathHolderValtarget - breathHolderVal) * kBreathRate;
    if (engine::Camera* cam = FPSCamera.get()) {
        const engine::Vec3 now = cam->transform().eulerAngles();
        rotationDif = now - lastRotation;
        lastRotation = now;
    }
}

void SniperLook::bob(float amp, float freq) {
    engine::Camera* cam = FPSCamera.get();
    const float step = time().deltaTime();
    const float k = engine::mathf::clamp01(kBobRate * step);
    localCameraRotationOffset = engine::Vec3::lerp(localCameraRotationOffset, {}, k);
    if (!cam) return;
    const float now = time().time();
    // The height swings twice for each sideways swing, which traces an arc; zero amplitude leads
    // back to the rest position.
    const engine::Vec3 target =
        localCameraPositionTemp + engine::Vec3{0.2f * amp * std::sin(freq * 5 * now),
                                               0.3f * amp * std::cos(freq * 10 * now), 0};
    engine::Transform& ct = cam->transform();
    ct.setLocalPosition(engine::Vec3::lerp(ct.localPosition(), target, k));
    const engine::Quat want =
        engine::Quat::euler(localCameraRotationTemp.eulerAngles() + localCameraRotationOffset);
    ct.setLocalRotation(engine::Quat::slerp(ct.localRotation(), want, kBobRate * step));
}

}  // namespace game
