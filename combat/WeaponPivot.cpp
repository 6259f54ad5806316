/*
 * Turns the held weapon by a small yaw and pitch step each frame. update first settles which
 * aiming mode applies, then either the dead-zone step or the free step fills x and y, window trims
 * them to the weapon's limits, and turn applies them. The flag init marks which of the two steps
 * ran last, so that each can do its entry work once on a change. The mode flags are shared with
 * the mouse look, the sights and the player, which learn of dead-zone aiming through their own
 * dzAiming.
 */
#include "combat/WeaponPivot.h"

#include "combat/CamAndWeapAnims.h"
#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/GunSway.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/ui/Image.h"

namespace game {

namespace {

constexpr float kNoLimit = engine::mathf::kInfinity;

/// An Euler angle as -180..180.
float signedAngle(float degrees) {
    // Needs an angle from 0 to 360: 350 becomes -10, while 180 stays 180.
    return degrees > 180 ? degrees - 360 : degrees;
}

}  // namespace

void WeaponPivot::reflect(engine::Reflector<WeaponPivot>& r) {
    r.field("animOffsetTarg", &WeaponPivot::animOffsetTarg)
        .field("deadzoneZooming", &WeaponPivot::deadzoneZooming)
        .field("deadzoneLooking", &WeaponPivot::deadzoneLooking)
        .method("PlayJumpAnim", &WeaponPivot::PlayJumpAnim)
        .method("PlayLandAnim", &WeaponPivot::PlayLandAnim)
        .method("ToggleDeadzoneZooming", &WeaponPivot::ToggleDeadzoneZooming)
        .method("ToggleSwayLeadingMode", &WeaponPivot::ToggleSwayLeadingMode);
}

void WeaponPivot::start() {
    myTransform = &gameObject();
    childTransform = gameObject().child(0);
    PivotAnimatorComponent = gameObject().getComponent<engine::Animator>();
    if (engine::GameObject* root = gameObject().parent())
        GunSwayComponent = root->getComponent<GunSway>();
    if (GunSwayComponent && GunSwayComponent->cameraObj)
        SmoothMouseLookComponent = GunSwayComponent->cameraObj->getComponent<SmoothMouseLook>();
    if (CameraControl* cc = CameraControl::ofMainCamera(engine())) {
        playerObj = cc->playerObj;
        if (!SmoothMouseLookComponent) SmoothMouseLookComponent = cc->MouseLookComponent;
    }
    if (playerObj) {
        FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
        FPSWalkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
        InputComponent = playerObj->getComponent<InputControl>();
    }
    if (FPSPlayer* p = FPSPlayerComponent.get()) {
        PlayerWeaponsComponent = p->PlayerWeaponsComponent;
        IronsightsComponent = p->IronsightsComponent;
    }
    // The shared inventory is a fallback for when the player supplied none.
    if (!PlayerWeaponsComponent) PlayerWeaponsComponent = PlayerWeapons::Instance.get();
    // Kept because the free step sets the sway amount to 0 while the weapon leads, and restores it
    // from this copy.
    if (GunSwayComponent) swayAmt = GunSwayComponent->swayAmount;
    // init is still false here, so the first dead-zone step skips its entry work; a weapon
    // starting in this mode needs the flag set now.
    if (deadzoneLooking && SmoothMouseLookComponent) SmoothMouseLookComponent->dzAiming = true;
}

void WeaponPivot::PlayJumpAnim() {
    if (FPSWalkerComponent && FPSWalkerComponent->jumpingAnims && PivotAnimatorComponent)
        PivotAnimatorComponent->setTrigger("WeaponJump");
}

void WeaponPivot::PlayLandAnim() {
    if (FPSWalkerComponent && FPSWalkerComponent->jumpingAnims && PivotAnimatorComponent)
        PivotAnimatorComponent->setTrigger("WeaponLand");
}

void WeaponPivot::hideCrosshair() {
    FPSPlayer* p = FPSPlayerComponent.get();
    if (!p) return;
    // The stored colour and the image are both changed, so the two agree on the alpha.
    p->reticleColor.a = 0;
    if (p->crosshairUiObj)
        if (auto* img = p->crosshairUiObj->getComponent<engine::Image>())
            img->color = p->reticleColor;
}

void WeaponPivot::ToggleDeadzoneZooming() {
    if (deadzoneZooming) {
        deadzoneZooming = wasDeadzoneZooming = false;
        return;
    }
    deadzoneZooming = wasDeadzoneZooming = true;
    hideCrosshair();
    // Choosing the mode does not start it: modeRules turns deadzoneLooking on once the player aims
    // with a suitable weapon.
    deadzoneLooking = false;
}

void WeaponPivot::HorizontalLook() {
    SmoothMouseLook* look = SmoothMouseLookComponent.get();
    if (!look || !InputComponent) return;
    const float old = look->rotationX;
    look->rotationX += InputComponent->lookX * look->sensitivityAmt * time().timeScale();
    // The shortest signed turn, so a step from 358 to 363 degrees reports 5.
    look->horizontalDelta = engine::mathf::deltaAngle(old, look->rotationX);
}

void WeaponPivot::VerticalLook() {
    SmoothMouseLook* look = SmoothMouseLookComponent.get();
    if (!look || !InputComponent) return;
    look->rotationY += InputComponent->lookY * look->sensitivityAmt * time().timeScale();
}

bool WeaponPivot::aiming() const {
    return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

bool WeaponPivot::thirdPerson() const {
    return SmoothMouseLookComponent && SmoothMouseLookComponent->thirdPerson;
}

void WeaponPivot::update() {
    if (PlayerWeaponsComponent)
        WeaponBehaviorComponent = PlayerWeaponsComponent->CurrentWeaponBehaviorComponent;
    const float dt = time().deltaTime();
    const float smoothDt = time().smoothDeltaTime();
    // A paused game or an empty time step leaves the weapon as it is, since the smoothing below
    // needs time to pass.
    if (time().timeScale() <= 0 || smoothDt <= 0 || dt <= 0) return;
    const WeaponBehavior* w = WeaponBehaviorComponent.get();
    if (!w || !FPSWalkerComponent || !InputComponent) return;

    modeRules(*w);
    // The turn that would bring the weapon back to neutral, read before this frame's step. A local
    // yaw of 350 is -10 signed, which gives 10.
    rotateAmtNeutral.y = -signedAngle(transform().localEulerAngles().y);
    rotateAmtNeutral.x =
        childTransform ? -signedAngle(childTransform->transform().localEulerAngles().x) : 0.f;
    if (deadzoneLooking && !w->unarmed && !thirdPerson()) {
        deadzoneStep();
    } else {
        freeStep(dt, smoothDt);
    }
    // Free steps pass through the window too, so sumX and sumY keep following the weapon outside
    // dead-zone aiming.
    window(*w);
    turn();
}

// Settles deadzoneLooking for this frame. A suspending state clears it and sets its own flag, and
// that flag brings it back later. Order matters: a mode restored by one block can be suspended
// again by a later one in the same frame, as when running ends while the player climbs. Dead-zone
// zooming comes after these and overrides their result.
void WeaponPivot::modeRules(const WeaponBehavior& w) {
    if (noDeadzoneAiming || thirdPerson()) {
        deadzoneLooking = false;
        return;
    }
    const FPSRigidBodyWalker& walker = *FPSWalkerComponent;
    const float now = time().time();
    // With a recovery starting at 10 s and lasting 0.4 s, this turns true after 10.5 s.
    const bool recovered = now > w.recoveryTime + w.recoveryTimeAmt + kRecoveryMargin;
    // The dead-zone press is honoured only at the hip.
    if (!aiming() && InputComponent->deadzonePress) {
        // A press leaves the mode when it is on, falling back to zooming if that was chosen
        // before; otherwise it turns the mode on and zooming off. wasDeadzoneZooming survives, so
        // the next press can return to zooming.
        if (deadzoneLooking) {
            if (wasDeadzoneZooming) {
                deadzoneZooming = true;
                hideCrosshair();
            }
            deadzoneLooking = false;
        } else {
            deadzoneLooking = true;
            deadzoneZooming = false;
        }
    }
    // Running, moving prone and climbing suspend it; it returns when they end.
    if (deadzoneLooking && walker.sprintActive) {
        deadzoneLooking = false;
        dzSprintState = true;
    }
    if (!walker.sprintActive && recovered && dzSprintState) {
        deadzoneLooking = true;
        dzSprintState = false;
    }
    const bool proneMoving = walker.moving && walker.prone;
    if (deadzoneLooking && proneMoving) {
        deadzoneLooking = false;
        dzProneState = true;
    }
    // Standing up restores the mode at once, but stopping while still prone waits for the weapon
    // to recover.
    if (!proneMoving && dzProneState && (!walker.prone || recovered)) {
        deadzoneLooking = true;
        dzProneState = false;
    }
    if (deadzoneLooking && walker.climbing) {
        deadzoneLooking = false;
        dzClimbState = true;
    }
    if (!walker.climbing && dzClimbState) {
        deadzoneLooking = true;
        dzClimbState = false;
    }
    Ironsights* sights = IronsightsComponent.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    if (deadzoneZooming) {
        // The comparison is strict: with the default limit of 15, a zoomFOV of 55 qualifies and 15
        // does not.
        const bool on = aiming() && !w.zoomIsBlock && w.zoomFOV > maxFreeAimFOV;
        deadzoneLooking = on;
        if (sights) sights->dzAiming = on;
        if (player) player->dzAiming = on;
        dzZoomState = wasDeadzoneZooming = true;
        return;
    }
    if (sights) sights->dzAiming = false;
    if (player) player->dzAiming = false;
    if (deadzoneLooking && aiming()) {
        deadzoneLooking = false;
        dzAimState = true;
    }
    // Lowering the weapon restores the mode that aiming suspended. If zooming had been active and
    // was switched off during the aim, dzZoomState is still set, so the flag is used up and the
    // mode stays off.
    if (!aiming() && dzAimState) {
        if (dzZoomState) {
            dzZoomState = false;
        } else {
            deadzoneLooking = true;
        }
        dzAimState = false;
    }
}

void WeaponPivot::deadzoneStep() {
    if (init) {
        if (SmoothMouseLookComponent) SmoothMouseLookComponent->dzAiming = true;
        if (GunSwayComponent) GunSwayComponent->swayAmount = swayAmt;
        init = false;
    }
    x = InputComponent->lookX * horizontalSpeed;
    // Pitch grows downwards, so looking up gives a negative step, matching the negative upper edge
    // in window.
    y = -InputComponent->lookY * verticalSpeed;
}

void WeaponPivot::freeStep(float dt, float smoothDt) {
    SmoothMouseLook* look = SmoothMouseLookComponent.get();
    if (!init) {
        // Leaving dead-zone aiming while aiming: the view takes over the weapon's offset.
        if (look && aiming()) {
            if (childTransform)
                look->rotationY -= signedAngle(childTransform->transform().localEulerAngles().x);
            look->rotationX += transform().localEulerAngles().y;
        }
        if (look) look->dzAiming = false;
        init = true;
    }
    // Turning about a separate pivot also shifts positions, so both objects creep back to their
    // local origin.
    for (engine::GameObject* g : {&gameObject(), childTransform.get()}) {
        if (!g) continue;
        engine::Transform& t = g->transform();
        t.setLocalPosition(
            engine::Vec3::moveTowards(t.localPosition(), {}, kPositionSettle * smoothDt));
    }
    FPSPlayer* player = FPSPlayerComponent.get();
    const float lookX = InputComponent->lookX, lookY = InputComponent->lookY;
    // Smooths the step itself, not the weapon's angle. Each axis must keep its own velocity
    // between frames.
    auto follow = [&](float& v, float& vel, float target) {
        v = engine::mathf::smoothDampAngle(v, target, vel, smoothDt, kNoLimit, dt);
    };
    // A share of the way back: 10 degrees off to the right with neutralSpeed 0.2 aims at a step of
    // -2.
    const float neutralX = rotateAmtNeutral.y * neutralSpeed;
    const float neutralY = rotateAmtNeutral.x * neutralSpeed;
    if (swayLeadingMode) {
        if (player) player->raycastCrosshair = swayLeadingFollowCrosshair && !thirdPerson();
        if (aiming() || FPSWalkerComponent->sprintActive) {
            if (GunSwayComponent) GunSwayComponent->swayAmount = swayAmt;
            follow(x, xVel_, neutralX);
            follow(y, yVel_, neutralY);
        } else {
            // The root's own sway is off while the look input leads the weapon.
            if (GunSwayComponent) GunSwayComponent->swayAmount = 0;
            follow(x, xVel_, engine::mathf::deltaAngle(x, lookX * swayAmount + neutralX));
            follow(y, yVel_, engine::mathf::deltaAngle(y, neutralY - lookY * swayAmount));
        }
        return;
    }
    if (player) player->raycastCrosshair = false;
    if (GunSwayComponent) GunSwayComponent->swayAmount = swayAmt;
    float targetX = neutralX;
    // The animated bob is added only at the hip; while aiming the weapon just heads for neutral.
    if (!aiming() && IronsightsComponent && look) {
        if (auto* anims = look->gameObject().getComponent<CamAndWeapAnims>())
            targetX -= anims->weapAngleAnim.x * IronsightsComponent->weapAngleBobAmt.x;
    }
    follow(x, xVel_, targetX);
    follow(y, yVel_, neutralY);
}

// Keeps the summed offset inside the weapon's limits and lets the view turn on an axis whose edge
// is overrun. With a limit of 48, sumX at 47 and x at 3, the sum of 50 is too far: x shrinks to 1,
// sumX becomes 48 and HorizontalLook runs. Landing exactly on the edge does not turn the view. The
// vertical limits may differ, so up and down are tested separately.
void WeaponPivot::window(const WeaponBehavior& w) {
    const float h = float(w.horizontalDZ);
    const float s = sumX + x;
    if (s < -h) {
        x = -h - sumX;
        sumX = -h;
        HorizontalLook();
    } else if (s > h) {
        x = h - sumX;
        sumX = h;
        HorizontalLook();
    } else {
        sumX = s;
    }
    const float up = -float(w.verticalDZUpper), down = float(w.verticalDZLower);
    const float t = sumY + y;
    if (t < up) {
        y = up - sumY;
        sumY = up;
        VerticalLook();
    } else if (t > down) {
        y = down - sumY;
        sumY = down;
        VerticalLook();
    } else {
        sumY = t;
    }
}

// Both turns share one point, taken before either; without a pivot it is the weapon's own
// position. Yaw comes first, so the child pitches about the right axis as already turned.
void WeaponPivot::turn() {
    const engine::Vec3 about = pivot ? pivot->transform().position() : transform().position();
    engine::Transform& me = transform();
    me.rotateAround(about, me.up(), x);
    if (childTransform) childTransform->transform().rotateAround(about, me.right(), y);
}

}  // namespace game
