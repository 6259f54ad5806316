// The held weapon's pivot under the weapon root: turns the weapon about `pivot`, back to
// neutral, ahead of the look input in sway-leading mode, or inside a window of the view in
// dead-zone aiming, where the view turns only while the weapon presses against the window's
// edge. Also the weapon's jump and landing animations, whose clips drive animOffsetTarg.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Animator;
}

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;
class GunSway;
class InputControl;
class Ironsights;
class PlayerWeapons;
class SmoothMouseLook;
class WeaponBehavior;

class WeaponPivot : public engine::Behaviour<WeaponPivot> {
public:
    static constexpr float kRecoveryMargin = 0.1f;    ///< s after the weapon's recovery window
    static constexpr float kPositionSettle = 0.005f;  ///< units per s back to the origin

    engine::Ref<engine::GameObject> pivot;           ///< the point the weapon turns about
    engine::Ref<engine::GameObject> childTransform;  ///< first child: the part that pitches
    engine::Ref<engine::GameObject> myTransform;
    engine::Ref<GunSway> GunSwayComponent;
    engine::Ref<SmoothMouseLook> SmoothMouseLookComponent;
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;
    engine::Ref<InputControl> InputComponent;
    engine::Ref<PlayerWeapons> PlayerWeaponsComponent;
    engine::Ref<Ironsights> IronsightsComponent;
    engine::Ref<engine::Animator> PivotAnimatorComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    bool noDeadzoneAiming = false;
    bool deadzoneLooking = false;     ///< dead-zone aiming is on now
    bool deadzoneZooming = false;     ///< dead-zone aiming only while aiming a wide-view weapon
    bool wasDeadzoneZooming = false;  ///< zooming is the chosen mode; a press returns to it
    bool swayLeadingMode = false;
    bool swayLeadingFollowCrosshair = true;
    float horizontalSpeed = 1, verticalSpeed = 1;  ///< degrees per unit of look input
    float swayAmount = 1;                          ///< lead per unit of look input
    float neutralSpeed = 0.2f;    ///< share of the offset from neutral aimed at each step
    float maxFreeAimFOV = 15;     ///< degrees: dead-zone zooming needs a wider zoomFOV
    engine::Vec3 animOffsetTarg;  ///< degrees, driven by the pivot's clips
    engine::Vec3 rotateAmtNeutral;
    float x = 0, y = 0;        ///< this frame's yaw and pitch step, degrees
    float sumX = 0, sumY = 0;  ///< yaw and pitch offset within the window, degrees
    bool init = false;         ///< the leave step of dead-zone aiming has run
    bool dzSprintState = false, dzProneState = false, dzClimbState = false, dzAimState = false;
    bool dzZoomState = false;
    float swayAmt = 1;  ///< the weapon root's sway amount at start

    static void reflect(engine::Reflector<WeaponPivot>& r);

    void start() override;
    void update() override;

    /// Trigger "WeaponJump" / "WeaponLand" when the walker plays jumping animations.
    void PlayJumpAnim();
    void PlayLandAnim();
    void ToggleDeadzoneZooming();
    void ToggleSwayLeadingMode() { swayLeadingMode = !swayLeadingMode; }
    /// The view turns with the look input (the weapon presses against the window's edge).
    void HorizontalLook();
    void VerticalLook();

private:
    void modeRules(const WeaponBehavior& w);
    void deadzoneStep();
    void freeStep(float dt, float smoothDt);
    void window(const WeaponBehavior& w);
    void turn();
    void hideCrosshair();
    bool aiming() const;
    bool thirdPerson() const;
    float xVel_ = 0, yVel_ = 0;  ///< smoothing velocities of x and y
};

}  // namespace game
