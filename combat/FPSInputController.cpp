/*
 * Turns each frame's input into direct calls on two components of the same object. The awake step
 * declares the axis and button names that update later reads, and looks both components up once.
 * From then on, update hands axes and held keys to the first, and single presses and scroll steps
 * to the second. Either may be absent, since each is tested on its own.
 */
#include "combat/FPSInputController.h"

#include "combat/CharacterMotor.h"
#include "combat/CombatNames.h"
#include "combat/FPSController.h"
#include "combat/GunHanddle.h"
#include "combat/InputControl.h"
#include "engine/core/Input.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"

namespace game {

void FPSInputController::awake() {
    for (std::string_view a :
         {SniperLook::kMouseX, SniperLook::kMouseY, kScroll, kHorizontal, kVertical})
        input().declareAxis(a);
    for (std::string_view b : {kFire, kZoom, kReload, kJump})
        input().declareButton(b);
    gunHanddle = getComponent<GunHanddle>();
    FPSmotor = getComponent<FPSController>();
}

void FPSInputController::update() {
    engine::Input& in = input();
    in.setCursorLocked(false);
    FPSController* look = FPSmotor.get();
    if (look) {
        look->Aim(
            InputControl::lookAxes(in, time().smoothDeltaTime(), prefs().getFloat(pref::kAim)));
        look->Move({in.axis(kHorizontal), 0, in.axis(kVertical)});
        look->Jump(in.button(kJump));
        // Holdbreath gets 0 or 1 on each frame, so letting the key go restores 1 without a release
        // event.
        if (in.key(kBoostKey)) {
            look->Boost(kBoost);
            look->Holdbreath(0);
        } else {
            look->Holdbreath(1);
        }
    }
    GunHanddle* set = gunHanddle.get();
    if (!set) return;
    if (in.buttonDown(kFire)) set->Shoot();
    if (in.buttonDown(kZoom)) set->Zoom();
    const float scroll = in.axis(kScroll);
    // The sign alone counts: readings of 0.3 and 3 both give one step of 1.
    if (scroll < 0) set->ZoomAdjust(-1);
    if (scroll > 0) set->ZoomAdjust(1);
    if (in.buttonDown(kReload)) set->Reload();
    if (in.keyDown(kNextRifleKey)) set->SwitchGun();
    if (in.keyDown(kOffsetDown)) set->OffsetAdjust({0, -1});
    if (in.keyDown(kOffsetUp)) set->OffsetAdjust({0, 1});
    if (in.keyDown(kOffsetLeft)) set->OffsetAdjust({-1, 0});
    if (in.keyDown(kOffsetRight)) set->OffsetAdjust({1, 0});
}

void FPSInputController::Rotate() {
    transform().setLocalEulerAngles({});
}

}  // namespace game
