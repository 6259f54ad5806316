// The look shared by the sniper-position rig's two look components (FPSController and
// NewFPSCameraRot): touch drags become smoothed yaw and pitch within limits, with scope noise,
// breath holding and a decaying pitch kick, and the camera bobs towards its rest pose. The
// rifle writes the sensitivity multipliers, the noise flag and the kicks, and reads the look
// deltas and the move input.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Camera;
}

namespace game {

class SniperLook : public engine::Behaviour<SniperLook> {
public:
    static constexpr float kStunDecay = 20;     ///< the kick loses 1/20 of itself a frame
    static constexpr float kNoiseDamp = 100;    ///< noise moves 1/100 of the way a frame
    static constexpr float kBreathRate = 0.1f;  ///< breath scale moves 1/10 of the way a frame
    static constexpr float kBobRate = 3;        ///< camera pose smoothing, per second
    static constexpr float kWrapLimit = 360;    ///< degrees: the yaw snaps back to 0 there
    static constexpr std::string_view kMouseX = "Mouse X", kMouseY = "Mouse Y";  ///< look axes

    engine::Vec2 mouseDirection;              ///< look input of this frame
    engine::Ref<engine::Camera> FPSCamera;    ///< the rig camera
    engine::Ref<engine::GameObject> FPSmain;  ///< yaws and pitches; empty: this object
    engine::Ref<engine::Camera> GunView;      ///< the rifle's own view camera
    float sensitivityXMult = 1, sensitivityYMult = 1;
    float sensitivityX = 15, sensitivityY = 15;
    float minimumX = -360, maximumX = 360;  ///< degrees
    float minimumY = -60, maximumY = 60;    ///< degrees
    float Speed = 30;                       ///< smoothing rate, times the fixed step
    float noiseX = 0.1f, noiseY = 0.1f;
    bool Noise = false;  ///< scope noise on; the rifle sets it while zoomed
    float rotationX = 0, rotationY = 0;
    float rotationXtemp = 0, rotationYtemp = 0;
    engine::Quat originalRotation;
    float noisedeltaX = 0, noisedeltaY = 0;
    float stunY = 0;  ///< pitch kick, degrees, decaying
    float breathHolderValtarget = 1;
    float breathHolderVal = 1;
    engine::Vec3 direction;    ///< last movement input
    engine::Vec3 rotationDif;  ///< change of the camera's world Euler angles since last frame
    engine::Vec3 lastRotation;
    engine::Vec3 localCameraPositionTemp;
    engine::Quat localCameraRotationTemp;
    engine::Vec3 localCameraRotationOffset;  ///< roll kicks of the bolt, decaying to zero

    void HideGun(bool visible);
    void Aim(engine::Vec2 dir) { mouseDirection = dir; }
    void Holdbreath(float val) { breathHolderValtarget = val; }
    void Stun(float val) { stunY = val; }
    void CameraForceRotation(engine::Vec3 axis) { localCameraRotationOffset = axis; }
    /// The move input: normalised, scaled by the square of its length up to 1, turned by the
    /// heading of the object that yaws. The world direction, for the motor.
    engine::Vec3 turnMove(engine::Vec3 directionVector);
    static float ClampAngle(float angle, float min, float max);

protected:
    /// One frame of the look (the steps after the motor's boost decay).
    void look();
    /// One step of the camera bob at amplitude `amp` and frequency `freq`.
    void bob(float amp, float freq);
    engine::GameObject& turned() { return FPSmain ? *FPSmain : gameObject(); }
};

}  // namespace game
