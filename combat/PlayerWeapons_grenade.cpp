// The inventory's drops, the grenade display, and the HUD grenade button's chain.
#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "missions/TutorialHandling.h"

namespace game {

// Marks the weapon as not held before anything else, so a second call for the same slot ends at
// the guard and cannot throw a second copy. It then updates the totals, throws the drop object if
// there is one, and picks the slot to switch to.
void PlayerWeapons::DropWeapon(int slot) {
    WeaponBehavior* w = behaviourAt(slot);
    if (!w || !w->haveWeapon) return;
    w->haveWeapon = false;
    if (aSources.size() > 1 && aSources[1]) aSources[1]->stop();
    const bool dead = FPSPlayerComponent && FPSPlayerComponent->hitPoints < 1;
    const float inputY = FPSWalkerComponent ? FPSWalkerComponent->inputY : 0;
    // Death is tested first: a dead player drops with 4 when moving forward and 2 otherwise, a
    // living one with 8 forward, 2 backward and 4 standing.
    const float strength = dead         ? (inputY > 0 ? kDeadDropForward : kDeadDropOther)
                           : inputY > 0 ? kDropForward
                           : inputY < 0 ? kDropBack
                                        : kDropStand;
    // Slot 0 never raises the flag, and the backup weapon raises it only at death. The test looks
    // at the weapon in hand, not at the slot passed in.
    if (currentWeapon != 0 && (dead || currentWeapon != backupWeapon)) dropWeapon = true;
    UpdateTotalWeapons();
    if (engine::GameObject* tmpl = w->weaponDropObj.get(); tmpl && mainCamObj && playerObj) {
        const bool tp = CameraControlComponent && CameraControlComponent->thirdPersonActive;
        const engine::Transform& cam = mainCamObj->transform();
        // In third person the camera is away from the body, so the drop starts from the player
        // instead. The push follows the player's forward, while the offset down and the rotation
        // come from the camera.
        const engine::Vec3 p = tp ? playerObj->transform().position() : cam.position();
        const engine::Vec3 f = playerObj->transform().forward();
        const engine::Vec3 at = p + f * kDropOffset - cam.up() * kDropOffset;
        engine::GameObject& copy = engine().instantiate(*tmpl, at, cam.rotation());
        if (auto* body = copy.getComponent<engine::Rigidbody>()) {
            body->addForce(f * strength, engine::ForceMode::Impulse);
            // Called once for each axis, so the two signs are drawn separately and the drop can
            // tumble in four ways.
            auto spin = [this] { return random().value() > 0.5f ? kDropSpin : -kDropSpin; };
            body->addRelativeTorque(engine::Vec3::up() * spin(), engine::ForceMode::Impulse);
            body->addRelativeTorque(engine::Vec3::right() * spin(), engine::ForceMode::Impulse);
        }
    }
    if (dead) {
        startSwitch(0);
        return;
    }
    // A living player is moved to another slot here only when no counted weapon is left and the
    // hands hold neither slot 0 nor the backup.
    if (totalWeapons > 0 || currentWeapon == 0 || currentWeapon == backupWeapon) return;
    const WeaponBehavior* backup = behaviourAt(backupWeapon);
    const bool toBackup =
        backup && backup->haveWeapon && FPSPlayerComponent && FPSPlayerComponent->hitPoints > 1;
    startSwitch(toBackup ? backupWeapon : 0);
}

// The negative test must precede the cast to size_t. Null covers an entry out of range, an empty
// one and an object without a WeaponBehavior.
WeaponBehavior* PlayerWeapons::grenadeAt(int entry) const {
    if (entry < 0 || size_t(entry) >= grenadeOrder.size() || !grenadeOrder[size_t(entry)])
        return nullptr;
    return grenadeOrder[size_t(entry)]->getComponent<WeaponBehavior>();
}

bool PlayerWeapons::grenadeReady(int entry) const {
    const WeaponBehavior* g = grenadeAt(entry);
    return g && g->haveWeapon && g->ammo > 0;
}

// Moves one entry per press and wraps at the end: with three grenades, 1 goes to 2 and 2 to 0. An
// entry that is not ready is not skipped; the selection stays where it was. Nothing happens while
// a grenade is on display.
void PlayerWeapons::grenadeSelect() {
    const InputControl* in = InputComponent.get();
    if (!in->selectGrenPress || displayingGrenade || grenadeOrder.empty()) return;
    const int next = currentGrenade + 1;
    if (size_t(next) < grenadeOrder.size()) {
        if (grenadeReady(next)) currentGrenade = next;
    } else if (grenadeReady(0)) {
        currentGrenade = 0;
    }
    GrenadeWeaponBehaviorComponent = grenadeAt(currentGrenade);
    // Passing this test also proves the behaviour set above is not null, which the next line
    // needs.
    if (!grenadeReady(currentGrenade)) return;
    grenadeWeapon = GrenadeWeaponBehaviorComponent->weaponNumber;
    // Saved before the switch starts, because DisplayGrenadeSwitch needs the weapon that was in
    // hand before the grenade.
    prevWepToGrenIndex = currentWeapon;
    displayingGrenade = true;
    grenDisplayTime = time().time();
    startSwitch(grenadeWeapon, true, false);
    startRoutine(DisplayGrenadeSwitch());
}

// Waits out the display, then goes back to the saved weapon with the end-of-throw flag set. It
// leaves displayingGrenade alone, so grenadeSelect refuses presses until that flag is lowered
// elsewhere.
engine::Routine PlayerWeapons::DisplayGrenadeSwitch() {
    co_await engine::WaitSeconds{kGrenadeDisplayBack};
    startSwitch(prevWepToGrenIndex, false, true);
}

void PlayerWeapons::grenadeButton(bool interactable) {
    if (GernadeButton)
        if (auto* b = GernadeButton->getComponent<engine::Button>()) b->interactable = interactable;
}

void PlayerWeapons::GernadeThrow() {
    const WeaponBehavior* grenade = behaviourAt(0);
    if (!grenade || grenade->ammo <= 0) return;
    const auto* button = GernadeButton ? GernadeButton->getComponent<engine::Button>() : nullptr;
    // The disabled button doubles as the lock against a second press during a throw; with no
    // button object there is no such lock.
    if (button && !button->interactable) return;
    InputControl* in = FPSPlayer::Instance
                           ? FPSPlayer::Instance->gameObject().getComponent<InputControl>()
                           : nullptr;
    // A held sprint is remembered and released for the throw; ActiveGernadeButton puts it back.
    RunningDefault = in && in->sprintHold;
    if (RunningDefault) in->sprintHold = false;
    grenadeButton(false);
    if (TutorialHandling* t = TutorialHandling::Instance.get(); t && t->Gernade) {
        t->Gernade = false;
        t->Jump = true;
        t->OnlyOnceTrue();
    }
    // Lowered first, so a true value after the switch can only come from this press.
    GernadeIsThrowing = false;
    startSwitch(0);
    // The throw is scheduled by the switch; one that was refused, or that came before the
    // level settled, schedules none, and the button would stay disabled for good.
    if (!GernadeIsThrowing) ActiveGernadeButton();
}

void PlayerWeapons::ThrowGernade() {
    if (FPSPlayer::Instance)
        if (auto* in = FPSPlayer::Instance->gameObject().getComponent<InputControl>()) {
            in->firePress = in->fireHold = in->fireModePress = true;
        }
    // Only the first enabled weapon among the children fires, and the loop ends there so one press
    // gives one throw.
    for (WeaponBehavior* w : gameObject().getComponentsInChildren<WeaponBehavior>())
        if (w->isActiveAndEnabled()) {
            w->Fire();
            break;
        }
    // Dropping a pending call first leaves a single weapon change, timed 0.8 s from the latest
    // throw.
    cancelInvoke(method::kWeaponChangeAfterGernadeThrow);
    invoke(method::kWeaponChangeAfterGernadeThrow, kChangeBackDelay);
}

// Brings back the weapon held before the grenade, and enables the button only a second later, so
// the return switch has time to run before another press.
void PlayerWeapons::WeaponChangeAfterGernadeThrow() {
    GernadeIsThrowing = false;
    startSwitch(PreviousWeaponIndex);
    invoke(method::kActiveGernadeButton, kButtonBackDelay);
}

// Ends the chain, and is also called directly when no throw was scheduled. Sprint is restored only
// if GernadeThrow had released it.
void PlayerWeapons::ActiveGernadeButton() {
    if (RunningDefault && FPSPlayer::Instance)
        if (auto* in = FPSPlayer::Instance->gameObject().getComponent<InputControl>())
            in->sprintHold = true;
    grenadeButton(true);
}

}  // namespace game
