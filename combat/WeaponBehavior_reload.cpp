// WeaponBehavior: clip and reserve. What starts and interrupts a reload, the sequence
// "Reload" (whole clip, or round by round as a chain of steps) with its weapon-name variants,
// the rounds shown one by one, the thrown-out clip and the click of an empty weapon.
#include <cmath>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

// Starts, times and cuts off the reloads of the held weapon and moves rounds from ammo to
// bulletsLeft. The button goes through CheckForReload and an empty clip through reloadChecks; both
// start the routine Reload, which waits out the sequence of its weapon and ends in transfer, where
// the counts change. When a step is smaller than the clip, transfer starts Reload again, so such a
// reload is a chain of passes that share the sights' reloading flag, bulletsReloaded and the
// reload times. An interruption uses stopReload, so that no waiting pass wakes up later.
constexpr float kTenchSoundStart = 0.6f, kTenchSoundEvery = 0.3f;  ///< s
// The round in hand is hidden 0.2 s after the 2.6 s wait, when the next step is already running;
// that step shows it again at 2.6 + 0.8 = 3.4 s.
constexpr float kTenchShellShow = 0.8f, kTenchShellHide = 2.8f, kTenchWait = 2.6f;
constexpr float kSprintStrafe = 0.75f;  ///< input that keeps a sprint from reloading
constexpr float kClipForce[] = {60, 160, 0};
constexpr float kClipTorque[] = {1000, 40, 1600};

/// The staged reloads: rounds shown one by one, a repeating load sound, then two waits.
struct Stage {
    std::string_view weapon;
    std::string_view rounds;  ///< the sequence that shows the rounds
    float every;              ///< s, "ReloadOnce" from this and every this
    float between;            ///< s to "ReloadBetween"
    float end;                ///< s from there to the end stage
    bool logs;                ///< development log lines at each stage
};
// A row adds between + end to reloadTime: 0.6 + 3.5 = 4.1 s for the first. "ReloadOnce" sounds at
// each multiple of its interval before that, here six times, from 0.6 to 3.6 s.
constexpr Stage kStages[] = {
    {weapon::kRevolver, method::kRevolverBulletActive, 0.6f, 0.6f, 3.5f, true},
    {weapon::kRevolver2, method::kRevolverBulletActive, 1.0f, 1.0f, 5.5f, true},
    {weapon::kGrenadeLauncher, method::kGrenadeLauncherBulletActive, 0.9f, 0.9f, 5.0f, false},
};

const Stage* stageOf(std::string_view name) {
    for (const Stage& s : kStages)
        if (s.weapon == name) return &s;
    return nullptr;
}

}  // namespace

// Reload cancels its repeating sounds only after its waits, so stopping the routine alone would
// leave them sounding. The one-shot calls for the round in hand stay scheduled, and a round
// already shown is still hidden on time.
void WeaponBehavior::stopReload() {
    stopRoutine(method::kReloadRoutine);
    cancelInvoke(method::kReloadSound);
    cancelInvoke(method::kReloadOnce);
}

bool WeaponBehavior::startReloadAllowed() const {
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    return !reloading && ammo > 0 && doReload && bulletsLeft < bulletsPerClip &&
           now() - shootStartTime > fireRate && !(InputComponent && InputComponent->fireHold);
}

// True means that the routine was started, not that rounds will follow: Reload tests more
// conditions and may end at once.
bool WeaponBehavior::CheckForReload() {
    if (!startReloadAllowed()) return false;
    // While this is true, an interrupted whole-clip reload is dropped without filling the clip,
    // however late it is cut off.
    sprintReloadState = true;
    startRoutine(method::kReloadRoutine);
    return true;
}

void WeaponBehavior::reloadButton() {
    if (InputComponent->reloadPress) CheckForReload();
}

void WeaponBehavior::reloadChecks() {
    if (!doReload || meleeActive) return;
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    Ironsights* sights = IronsightsComponent.get();
    const bool fireHeld = InputComponent && InputComponent->fireHold;
    // A held trigger overrules the sprint, but stops a round-by-round reload itself: with a step
    // of 1, once 2 rounds are in and more than reloadTime has passed since the last one. A hidden
    // weapon always interrupts.
    const bool interrupt =
        (w.sprintActive && w.moving && !w.sprintReload && !fireHeld && !w.cancelSprint) ||
        (fireHeld && !wholeClip() && bulletsReloaded >= 2 * bulletsToReload &&
         now() - reloadEndTime > reloadTime) ||
        w.hideWeapon;
    if (interrupt && sights && sights->reloading) {
        interruptedThisFrame_ = true;
        sights->reloading = false;
        // Must come before the transfer below, or the waiting Reload would wake up and move rounds
        // a second time.
        stopReload();
        if (!wholeClip()) {
            // The next reload starts a new chain: with a count of 0 its first step skips
            // reloadTime. The value -16 lies before the start of the game clock.
            bulletsReloaded = 0;
            reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
        }
        if (CameraAnimatorComponent) CameraAnimatorComponent->speed = 1;
        trigger(CameraAnimatorComponent.get(), anim::kCamIdle);
        // Past the half the clip is filled at once. With a clip of 8, a 1 s reload cut off at 0.7
        // s turns 2 and 32 into 8 and 26; at 0.3 s nothing moves.
        if (wholeClip() && now() - reloadStartTime > reloadTime / 2 && !sprintReloadState) {
            transfer();
            sprintReloadState = true;
        } else {
            if (otherfx) otherfx->clip = nullptr;
            if (wholeClip()) trigger(AnimatorComponent.get(), anim::kReload);
        }
    }
    // Otherwise an empty clip would restart the reload that was just cut off.
    if (interruptedThisFrame_) return;
    // An empty clip reloads by itself once the weapon may.
    const bool reloading = sights && sights->reloading;
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    // This start bypasses CheckForReload, so sprintReloadState keeps its value and a held trigger
    // is not tested.
    if (!w.hideWeapon && bulletsLeft < 1 && now() - shootStartTime > fireRate &&
        (canShoot || w.sprintReload) && ammo >= 1 && !reloading && !switching && readyOver())
        startRoutine(method::kReloadRoutine);
}

// The click is armed by cantFireState: set while the trigger is up and cleared by the click, so
// holding the trigger clicks once.
void WeaponBehavior::emptyClick() {
    if (!InputComponent) return;
    if (!InputComponent->fireHold) {
        cantFireState = true;
        waterFireState = false;
        // The audio clock is sampled while the trigger rests; a clock that has not moved
        // since then is a stopped one (Fire then uses the game clock).
        if (now() - oldTimeChecked > kOldTimeInterval) {
            oldTime = dspNow();
            oldTimeChecked = now();
        }
        return;
    }
    if (cantFireState && canShoot && bulletsLeft < 1 && doReload && ammo < 1 && !meleeIfNoAmmo &&
        baseAnimPast(kAnimReady)) {
        playOther(noammoSnd);
        shooting = false;
        cantFireState = false;
    }
}

engine::Routine WeaponBehavior::Reload() {
    FPSRigidBodyWalker* w = FPSWalkerComponent.get();
    Ironsights* sights = IronsightsComponent.get();
    if (!w || !sights) co_return;
    const bool sprintBlocks =
        w->sprintActive &&
        (std::abs(w->inputX) > kSprintStrafe || std::abs(w->inputY) > kSprintStrafe) &&
        !w->cancelSprint && !w->sprintReload;
    // Every refusal comes before the first change of state, so a refused pass leaves all as it
    // was. A chain whose last step emptied the reserve also ends here.
    if (meleeActive || w->hideWeapon ||
        engine::Component::time().timeSinceLevelLoad() <= kLevelSettle || ammo < 1 || sprintBlocks)
        co_return;
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    if (wholeClip()) {
        playOther(reloadSnd);
        if (CameraAnimatorComponent) {
            CameraAnimatorComponent->speed = 1;
            // PistolSprintAnim wins over the number: weapon 6 gets the kCamReloadAK47 trigger only
            // without it.
            CameraAnimatorComponent->setTrigger(PistolSprintAnim ? anim::kCamReloadPistol
                                                : weaponNumber >= 5 && weaponNumber <= 7
                                                    ? anim::kCamReloadAK47
                                                    : anim::kCamReloadMP5);
        }
        trigger(AnimatorComponent.get(), anim::kReload);
    }
    sights->reloading = true;
    reloadStartTime = now();
    burstState = false;
    burstShotsFired = 0;
    const std::string& name = gameObject().name();
    if (name == weapon::kM1Grand) startRoutine(method::kEjectClip, 0.0f);
    // This sequence runs in each step. The load sound comes seven times, from 0.6 to 2.4 s, and is
    // cancelled at 2.6 s, before the next step schedules its own.
    if (name == weapon::kTenchShootGun) {
        invokeRepeating(method::kReloadSound, kTenchSoundStart, kTenchSoundEvery);
        invoke(method::kActiveBulletShell, kTenchShellShow);
        invoke(method::kDeactiveBulletShell, kTenchShellHide);
        co_await engine::WaitSeconds{kTenchWait};
        cancelInvoke(method::kReloadSound);
        playOther(reloadLastSnd);
    }
    // The first step of a round-by-round reload skips this wait, since its count is still 0.
    if (wholeClip() || bulletsReloaded > 0) co_await engine::WaitSeconds{reloadTime};
    if (const Stage* st = stageOf(name)) {
        invokeRepeating(method::kReloadOnce, st->every, st->every);
        startRoutine(st->rounds);
        if (SoundEffectsHelper::Instance) SoundEffectsHelper::Instance->RevolverSoundEffect();
        co_await engine::WaitSeconds{st->between};
        if (st->logs) log().info("ReloadBetweeen");
        trigger(AnimatorComponent.get(), anim::kReloadBetween);
        co_await engine::WaitSeconds{st->end};
        cancelInvoke(method::kReloadOnce);
        ReloadLast();
        trigger(AnimatorComponent.get(), anim::kReloadEnd);
        if (st->logs) log().info("ReloadEnd");
    }
    transfer();
}

void WeaponBehavior::transfer() {
    Ironsights* sights = IronsightsComponent.get();
    bulletsNeeded = bulletsPerClip - bulletsLeft;
    if (wholeClip()) {
        if (sights) sights->reloading = false;
        // With 10 of 30 in the clip, 20 are needed: a reserve of 100 gives 30 and 80, a reserve of
        // 5 gives 15 and 0.
        if (ammo < bulletsNeeded) {
            bulletsLeft += ammo;
            ammo = 0;
        } else {
            ammo -= bulletsNeeded;
            bulletsLeft = bulletsPerClip;
        }
        return;
    }
    const int n = bulletsNeeded, r = bulletsToReload;
    // Less than a step is missing. At 7 of 8 with a step of 2, one round leaves the reserve, yet
    // bulletsReloaded grows by 2.
    if (n < r) {
        if (ammo >= n) {
            bulletsLeft = bulletsPerClip;
            ammo -= n;
            bulletsReloaded += r;
        } else {
            bulletsLeft += ammo;
            ammo = 0;
        }
    } else if (ammo >= r) {
        bulletsLeft += r;
        ammo -= r;
        bulletsReloaded += r;
    } else {
        bulletsLeft += ammo;
        ammo = 0;
    }
    // The need was taken before loading, so 0 means that the clip was already full: this is the
    // closing pass of the chain.
    if (n <= 0) {
        if (sights) sights->reloading = false;
        bulletsReloaded = 0;
        return;
    }
    // Started even after the last round. With an empty reserve that pass is refused, so the final
    // step below has to clear the reloading flag itself.
    startRoutine(method::kReloadRoutine);  // the next step
    trigger(CameraAnimatorComponent.get(), anim::kCamReloadSingle);
    engine::Animator* body =
        FPSWalkerComponent && FPSWalkerComponent->prone ? nullptr : PlayerModelAnim.get();
    Clip step;
    // Compares the need before this step with the reserve after it. From 2 of 8 by ones, the needs
    // 6 to 2 play the middle step and 1 the last; a reserve of 3 makes the third step the last.
    if (n > r && ammo > 0) {
        step = reloadSnd;
        trigger(body, anim::kReloadSingle);
    } else {
        step = reloadLastSnd;
        trigger(AnimatorComponent.get(), anim::kNeutral);
        trigger(body, anim::kReloadLast);
        if (tpUseShotgunAnims) trigger(tpShotgunAnim.get(), anim::kPump);
        reloadLastStartTime = now();
        if (sights) sights->reloading = false;
    }
    if (otherfx) {
        const float ts = engine::Component::time().timeScale();
        otherfx->clip = step;
        otherfx->volume = 1;
        // The pitch follows the time scale: at 0.5 it lies between 0.475 and 0.5.
        otherfx->pitch = random().range(0.95f * ts, ts);
        if (step) otherfx->play();
    }
    reloadEndTime = now();
}

void WeaponBehavior::playRepeating(const Clip& c) {
    // Played at full volume whatever the source's volume; a muted source stays silent
    // (its volume scale would be a division by zero).
    if (!otherfx || !c) return;
    otherfx->clip = c;
    if (otherfx->volume > 0) otherfx->playOneShot(c, 1 / otherfx->volume);
}

void WeaponBehavior::ReloadSound() {
    playRepeating(reloadSnd);
}
void WeaponBehavior::ReloadOnce() {
    playRepeating(meleeSnd);
}
void WeaponBehavior::ReloadLast() {
    playRepeating(reloadLastSnd);
}

void WeaponBehavior::ActiveBulletShell() {
    if (ShootgunBullet) ShootgunBullet->setActive(true);
}

void WeaponBehavior::DeactiveBulletShell() {
    if (ShootgunBullet) ShootgunBullet->setActive(false);
}

// The first round appears after one step, the second after two. A null entry still takes its wait,
// so the others keep their times. RevolverBullet must keep its size while this runs, because the
// loop holds its place across the waits.
engine::Routine WeaponBehavior::showRounds(float step) {
    for (auto& r : RevolverBullet)
        if (r) r->setActive(false);
    co_await engine::WaitSeconds{step};
    for (auto& r : RevolverBullet) {
        if (r) r->setActive(true);
        co_await engine::WaitSeconds{step};
    }
}

engine::Routine WeaponBehavior::RevolverBulletActive() {
    return showRounds(1.0f);
}
engine::Routine WeaponBehavior::Revolver2BulletActive() {
    return showRounds(0.65f);
}
engine::Routine WeaponBehavior::GrenadeLauncherBulletActive() {
    return showRounds(0.9f);
}

engine::Routine WeaponBehavior::ejectclip(float waitTime) {
    co_await engine::WaitSeconds{waitTime};
    log().info("INSIDE");
    if (!clip || !shellPos) co_return;
    engine::GameObject& thrown = engine().instantiate(*clip, shellPos->transform().position(),
                                                      shellPos->transform().rotation());
    // The clip is a prop of the moment: it goes after a while instead of piling up.
    engine().destroy(thrown, kClipLifetime);
    // The thrown clip may be destroyed during the frame's wait, which a plain reference could not
    // tell.
    engine::Ref<engine::GameObject> ref = &thrown;
    co_await engine::NextFrame{};
    if (!ref) co_return;
    if (auto* rb = ref->getComponent<engine::Rigidbody>()) {
        rb->addRelativeForce({kClipForce[0], kClipForce[1], kClipForce[2]});
        rb->addRelativeTorque({kClipTorque[0], kClipTorque[1], kClipTorque[2]});
    }
    // Takes the weapon's local rotation and turns it by up to 90 degrees either way.
    ref->transform().setLocalRotation(
        transform().localRotation() *
        engine::Quat::angleAxis(random().range(-90.0f, 90.0f), engine::Vec3::up()));
}

}  // namespace game
