// The main camera's control: the rig's references, the third-person settings, and the
// first-person placement of the camera at the player's eye (the walker's camera height,
// smoothed on the ground so that steps and stance changes glide), with the bob offset and
// the return of the view kick.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
class Engine;
}  // namespace engine

namespace game {

class CamAndWeapAnims;
class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class InputControl;
class Ironsights;
class PlayerCharacter;
class PlayerWeapons;
class SmoothMouseLook;

class CameraControl : public engine::Behaviour<CameraControl> {
public:
    static constexpr float kTeleportSnap = 0.1f;      ///< s after a teleport the camera snaps
    static constexpr float kKickReturn = 6;           ///< share of the view kick undone per s
    static constexpr float kStepSmoothSpeed = 0.12f;  ///< s, the smoothing while stepping

    engine::Ref<engine::GameObject> playerObj, weaponObj;
    engine::Ref<engine::GameObject> gun;  ///< the weapon in the hands, set by the inventory
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<SmoothMouseLook> MouseLookComponent;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<GunSway> GunSwayComponent;
    engine::Ref<CamAndWeapAnims> CamAndWeapAnimsComponent;
    engine::Ref<engine::Animator> AnimatorComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<engine::GameObject> PlayerCharacterObj;
    engine::Ref<PlayerCharacter> PlayerCharacterComponent;

    // Third person (the view stays first-person unless the scene sets thirdPersonActive).
    bool allowThirdPerson = true, allowFirstPerson = true, thirdPersonActive = false;
    float zoomDistance = 0, currentDistance = 0;
    float sphereSizeTpCol = 0.4f;  ///< units, radius of the line-of-sight cast
    float rayTestPadding = 0.2f;   ///< units
    uint32_t clipMask = ~((1u << 11) | (1u << 2) | (1u << 20));
    engine::Vec3 offset, offsetAmt;
    engine::Vec3 CameraAnglesAnim;  ///< degrees the camera's animation adds; a reset zeroes it
    float returnSpeedAmt = 4;
    bool tpPressState = true;
    float tpPressTime = -16;
    bool rotating = false;
    bool constantLooking = true;
    float lerpSpeedAmt = 0;

    float camSmoothSpeed = 0.075f;  ///< s, vertical smoothing of the first-person camera
    float movingTime = -16;         ///< s, the last teleport
    engine::Vec3 targetPos, camPos, tempLerpPos;

    static void reflect(engine::Reflector<CameraControl>& r);

    void start() override;
    void lateUpdate() override;

    /// The angle's remainder by 360, clamped to [min, max].
    static float ClampAngle(float angle, float min, float max);
    /// Sphere cast of sphereSizeTpCol from `target` along `direction` for zoomDistance: the
    /// hit distance - zoomDistance + rayTestPadding, or 0 (nothing hit, or a "Usable" or
    /// "NoHitMark" collider).
    float AdjustLineOfSight(const engine::Vec3& target, const engine::Vec3& direction) const;

    /// The CameraControl of the main camera, or null.
    static CameraControl* ofMainCamera(const engine::Engine& e);

private:
    float stepVelocity_ = 0;
};

}  // namespace game
