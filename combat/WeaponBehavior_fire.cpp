// WeaponBehavior: the trigger modes, fire on release, the off-hand melee, the gates and the
// clock that space shots, the firing sound on two alternating sources, and the shot itself
// (raycast pellets, melee casts, pooled projectiles) with its hits by layer.
#include <algorithm>
#include <cmath>

#include "combat/AppleFall.h"
#include "combat/ArrowObject.h"
#include "combat/BreakableObject.h"
#include "combat/CameraControl.h"
#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/GrenadeObject.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/LocationDamage.h"
#include "combat/MineExplosion.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "enemies/AIR.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game {

// A negative result means that no audio system exists, so callers must test the sign before using
// the value. Fire() then falls back to the game clock, and PlayerAltAutoFireSources() plays at
// once instead of scheduling.
double WeaponBehavior::dspNow() const {
    const engine::AudioSystem* audio = engine().system<engine::AudioSystem>();
    return audio ? audio->dspTime() : -1;
}

// ---------------------------------------------------------------------------------------------
// Trigger handling, every frame while the player lives

void WeaponBehavior::triggerHandling() {
    // The order of the steps matters. fireOnReleaseStep() may set doReleaseFire and offhandMelee()
    // may set meleeActive, and triggerModes() reads both in the same frame. Run earlier, it would
    // act on last frame's state, and a gun could fire in the frame its melee swing starts.
    if (!InputComponent) return;
    reloadButton();
    fireOnReleaseStep();
    offhandMelee();
    triggerModes();
    if (now() - shootStartTime > kShootingHold) shooting = false;
}

// A small state machine for bows and thrown weapons: pull while the request lasts, play the
// release once pullTime has passed, then raise doReleaseFire after releaseTime. The shot itself is
// made by triggerModes(). Each phase returns early, so one call advances at most one phase.
void WeaponBehavior::fireOnReleaseStep() {
    if (!fireOnRelease) return;
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
    if (ammo <= 0 || meleeActive || rotating || (inv && inv->displayingGrenade) ||
        w.holdingObject || w.hideWeapon || hideAnimState)
        return;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    const bool grenadePull = inv && inv->grenadeWeapon == weaponNumber && inv->pullGrenadeState;
    // The request must also wait out fireRate since the last shot and releaseTime since the last
    // release. The second wait makes this false right after releaseTimer is set below, so a
    // trigger that is still held can't start a new pull during the release.
    const bool wantPull =
        ((InputComponent->fireHold && !(inv && inv->offhandThrowActive)) || grenadePull) &&
        now() - shootStartTime > fireRate && now() - releaseTimer > releaseTime;
    if (wantPull) {
        // The charge grows with held time and stops at maxHoldTime, which keeps fireHoldMult
        // within 0 to 1. With maxHoldTime 2, a hold of 0.5 s gives 0.25 and one of 5 s gives 1. A
        // maxHoldTime of zero gives 0 instead of a division by zero.
        fireHoldTimer =
            std::min(fireHoldTimer + engine::Component::time().deltaTime(), maxHoldTime);
        fireHoldMult = maxHoldTime > 0 ? fireHoldTimer / maxHoldTime : 0;
        // Both flags must be down, so the animations and the sound start once per pull although
        // this branch runs on each held frame.
        if (!pullAnimState && !releaseAnimState) {
            trigger(AnimatorComponent.get(), anim::kPull);
            if (tpWeaponAnimType == 6) {
                trigger(PlayerModelAnim.get(), anim::kBowPull);
                if (!w.prone) trigger(tpBowAnim.get(), anim::kBowPull);
            }
            if (CameraAnimatorComponent && doCamPullAnim1) {
                CameraAnimatorComponent->speed = CamPullAnim1speed;
                trigger(CameraAnimatorComponent.get(), anim::kCamMeleeSwingRight);
            }
            if (CameraAnimatorComponent && doCamPullAnim2) {
                CameraAnimatorComponent->speed = CamPullAnim2speed;
                trigger(CameraAnimatorComponent.get(), anim::kCamSwitch);
            }
            playOther(pullSnd);
            pullTimer = now();
            pullAnimState = releaseAnimState = fireOnReleaseState = true;
            doReleaseFire = false;
        }
        // Letting go of the grenade key ends the request from the next frame on, which moves a
        // quick throw into the release phase below.
        if (grenadePull && !InputComponent->grenadeHold) inv->pullGrenadeState = false;
        return;
    }
    if (fireOnReleaseState) {
        // A tap shorter than pullTime still plays the whole pull: the request is gone, but
        // fireOnReleaseState keeps this phase waiting until the time is over.
        if (now() - pullTimer > pullTime && readyOver()) {
            pullAnimState = false;
            releaseTimer = now();
            // During a reload the release animation is skipped, and so is the shot further down,
            // yet the flags still run out. Otherwise the weapon would stay stuck in its pull and
            // refuse the next one.
            if (!reloading) {
                trigger(AnimatorComponent.get(), anim::kFire);
                if (tpWeaponAnimType == 7) trigger(PlayerModelAnim.get(), anim::kThrow);
                trigger(tpBowAnim.get(), anim::kRelease);
                if (CameraAnimatorComponent && doCamReleaseAnim1) {
                    CameraAnimatorComponent->speed = CamReleaseAnim1speed;
                    trigger(CameraAnimatorComponent.get(), anim::kCamMeleeSwingRight);
                }
                if (CameraAnimatorComponent && doCamReleaseAnim2) {
                    CameraAnimatorComponent->speed = CamReleaseAnim2speed;
                    trigger(CameraAnimatorComponent.get(), anim::kCamSwitch);
                }
            }
            fireOnReleaseState = false;
        }
        return;
    }
    // Setting doReleaseFire here lets triggerModes() call Fire() later in this same frame.
    // Clearing releaseAnimState makes it happen once per pull and permits the next pull.
    if (now() - releaseTimer > releaseTime && releaseAnimState) {
        if (!reloading) doReleaseFire = true;
        if (otherfx) otherfx->stop();
        releaseAnimState = false;
        if (inv && inv->offhandThrowActive && inv->grenadeWeapon == weaponNumber)
            inv->grenadeThrownState = true;
    }
}

void WeaponBehavior::offhandMelee() {
    if (!offhandMeleeAttack) return;
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
    const float lookPitch = MouseLookComponent ? MouseLookComponent->inputY : 0;
    if (w.holdingObject || w.hideWeapon || rotating || !(lookPitch > -70 || allowDownwardMelee))
        return;
    // Besides the melee button, the fire button swings the weapon when both the clip and the
    // reserve are empty and meleeIfNoAmmo is set.
    const bool press =
        InputComponent->meleePress ||
        (meleeIfNoAmmo && !isMelee() && InputComponent->firePress && bulletsLeft == 0 && ammo == 0);
    // The swing needs the intervals since the last shot and the last swing to be over, and it
    // can't break into a charged pull (fireHoldMult above 0), a burst, an off-hand throw or a
    // prone crawl.
    if (press && !meleeActive && now() - shootStartTime > fireRate &&
        now() - lastMeleeTime > meleeAttackTime && !(inv && inv->offhandThrowActive) &&
        fireHoldMult == 0 && readyOver() && !(w.prone && w.moving) && !burstState) {
        // This must precede Fire(): the gates, the sounds and FireOneShot() read meleeActive to
        // tell a swing from a shot. It then stays set until meleeAttackTime is over, which keeps a
        // held trigger from firing during the swing.
        meleeActive = true;
        lastMeleeTime = now();
        meleeBlendState = true;
        // Zeroing the schedule frees the swing from the last shot's spacing. Fire() then sees a
        // long pause and moves nextFireTime to the current time, so the swing starts at once.
        lastFireTime = nextFireTime = 0;
        stopReload();
        if (IronsightsComponent) IronsightsComponent->reloading = false;
        if (otherfx) otherfx->clip = nullptr;
        Fire();
    }
    if (meleeActive && now() - lastMeleeTime > meleeAttackTime) {
        meleeActive = false;
        if (!wholeClip()) meleeBlendState = false;
    }
}

void WeaponBehavior::triggerModes() {
    const bool hmg2 = gameObject().name() == weapon::kHmg2 && HMG2Barrel;
    // A release weapon is driven by doReleaseFire, which takeShot() clears again. The other
    // weapons are driven by the held trigger, unless a melee swing is under way.
    const bool active = fireOnRelease ? (doReleaseFire && !waterFireState)
                                      : (InputComponent->fireHold && !meleeActive);
    if (!active) {
        // The stop is requested on idle frames and cancelled in the branch below as soon as the
        // trigger is held again. Without the cancel, a stop left over from a short pause would
        // halt the barrel in the middle of firing.
        if (hmg2) invoke(method::kDeactiveHMG2, kHmg2SpinDown);
        semiState = burstHold = false;
    } else {
        if (hmg2) {
            if (auto* a = HMG2Barrel->getComponent<engine::Animator>()) a->setEnabled(true);
            if (auto* s = HMG2Barrel->getComponent<engine::AudioSource>()) s->setEnabled(true);
            cancelInvoke(method::kDeactiveHMG2);
        }
        if (semiAuto) {
            Fire();
            // From here on the ammunition gate refuses further shots until the trigger is let go,
            // which clears semiState above. The press is used up even when Fire() refused it, so a
            // semi-automatic weapon needs a new press after a refusal.
            semiState = true;
        } else if (!burstFire) {
            Fire();
        } else if (!burstState && !burstHold) {
            // burstState carries the burst on after the trigger is released, while burstHold keeps
            // a trigger that is still held from starting a second burst once the first has ended.
            burstState = true;
            if (burstShotsFired < burstShots) burstHold = true;
        }
    }
    if (burstState && burstFire) {
        const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
        const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
        // Anything that takes the weapon out of firing order drops the rest of the burst and its
        // count, so the next burst starts from zero.
        if (!canShoot || reloading || switching || !readyOver()) {
            burstState = false;
            burstShotsFired = 0;
        } else if (burstShotsFired < burstShots) {
            // Calling Fire() on each frame is fine, because its clock spaces the shots. The count
            // rises in FireOneShot(), not here, so refused attempts don't shorten the burst.
            Fire();
        }
        if (burstShotsFired >= burstShots) {
            burstState = false;
            burstShotsFired = 0;
        }
    }
}

void WeaponBehavior::DeactiveHMG2() {
    if (!HMG2Barrel) return;
    if (auto* a = HMG2Barrel->getComponent<engine::Animator>()) a->setEnabled(false);
    if (auto* s = HMG2Barrel->getComponent<engine::AudioSource>()) s->setEnabled(false);
}

void WeaponBehavior::ActiveRocket() {
    if (Rocket) Rocket->setActive(true);
}

void WeaponBehavior::DeactiveRocket() {
    if (Rocket) Rocket->setActive(false);
}

// ---------------------------------------------------------------------------------------------
// Fire: one attempt

bool WeaponBehavior::fireGates() {
    if (!FPSWalkerComponent || !FPSPlayerComponent) return false;
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    // A melee swing passes the ammunition, water, reload, sprint and recovery gates. It is still
    // stopped by a turning camera, by disableFiring in third person and by the ready delay.
    const bool melee = meleeActive;
    // 1. Ammunition.
    if (!melee &&
        ((doReload && bulletsLeft <= 0) || (!doReload && ammo < 1) || (semiAuto && semiState)))
        return false;
    // 2. The camera turns, or third person without firing.
    if ((CameraControlComponent && CameraControlComponent->rotating) ||
        (thirdPerson() && disableFiring))
        return false;
    // 3. Under water.
    if (w.holdingBreath && !melee && (!fireableUnderwater || (w.lowerGunForSwim && w.swimming))) {
        // The refusal sound plays on the first blocked attempt only, since the flag is cleared
        // right here. waterFireState then keeps triggerModes() from acting on a pending release
        // shot.
        if (cantFireState) {
            playOther(noammoSnd);
            cantFireState = false;
            waterFireState = true;
        }
        return false;
    }
    // 4. Reloading.
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    // A weapon fed straight from ammo skips this gate while it has a round left.
    if (doReload || ammo < 1) {
        if (wholeClip()) {
            if (reloading && !melee) return false;
        } else if (!melee) {
            // A weapon loaded in steps may break off its reload, but only with two steps' worth of
            // rounds in the clip and reloadTime past since reloadEndTime. With bulletsToReload 1
            // that takes two rounds; when it isn't reloading, one is enough.
            const bool allowed = (!reloading && bulletsLeft > 0) ||
                                 (reloading && bulletsLeft >= 2 * bulletsToReload &&
                                  now() - reloadEndTime > reloadTime);
            if (!allowed) return false;
        }
    }
    // 5. The sprint and hide state, and the switch.
    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    // A release shot passes this gate and the next one because its pull has already begun;
    // refusing it here would leave doReleaseFire pending.
    if (!(canShoot && !switching) && !doReleaseFire && !melee) return false;
    // 6. Sprint recovery.
    if (!(now() - recoveryTime > recoveryTimeAmt) && !thirdPerson() && !doReleaseFire && !melee)
        return false;
    // 7. Ready delay.
    return readyOver();
}

void WeaponBehavior::Fire() {
    if (!fireGates()) return;
    // 8. The clock: the audio clock while it runs and shots come quickly, else the game clock
    // (switching to it restarts the schedule once).
    const double dsp = dspNow();
    // An audio time equal to oldTime counts as a stopped clock. Shots would then never come due on
    // it, so the game clock takes over.
    if (dsp >= 0 && dsp != oldTime && fireRate < kAudioClockLimit) {
        time = dsp;
        audioDisabled = false;
    } else {
        time = now();
        if (!audioDisabled) {
            // Times of the two clocks can't be compared. Left as it was, a schedule written in
            // audio time could lie far ahead of the game clock and block the weapon.
            lastFireTime = nextFireTime = 0;
            audioDisabled = true;
        }
    }
    if (time < lastFireTime + kEarlyShot * fireRate) return;                             // 9
    // After a pause the schedule restarts at the current time. With fireRate 0.1, a last shot at
    // 5.0 and a press at 8.0, nextFireTime goes from 5.1 to 8.0. Without this step the weapon
    // would fire a row of overdue shots to catch up from 5.1.
    if (time > lastFireTime + firingPauseMinimumTime) nextFireTime = time;               // 10
    // In slow motion the interval must have passed on the game clock as well, so a schedule kept
    // on the audio clock can't crowd the shots in game time.
    if (engine::Component::time().timeScale() < 1 && now() - shootStartTime < fireRate)  // 11
        return;
    // The shot is taken up to schedulingTime early, so its sound can be queued for the exact
    // moment. With nextFireTime 10.10 and schedulingTime 0.05, it is taken from just after 10.05
    // on and the sound is set for 10.10.
    if (time > nextFireTime - schedulingTime) takeShot();  // 12
    if (gameObject().name() == weapon::kFragGrenade) {     // 13
        trigger(AnimatorComponent.get(), anim::kFire);
        if (ButtonController::Instance && ButtonController::Instance->GernadeText)
            if (auto* t = ButtonController::Instance->GernadeText->getComponent<engine::Text>())
                t->text = std::to_string(ammo);
    }
}

// Does the bookkeeping of a shot that has passed the gates: sound, animation, schedule, reload
// state and timers. No round is spent here; FireOneShot() does that, after the code below has read
// the clip count.
void WeaponBehavior::takeShot() {
    const bool melee = meleeActive;
    const std::string& name = gameObject().name();
    firePitch = random().range(0.96f, 1.0f);
    if (melee) {
        if (firefx && meleeSnd) firefx->playOneShot(meleeSnd, fireVol);
        silentShots = true;
    } else {
        // Away from normal speed the sound is played directly, because a start time queued on the
        // audio clock would not follow the game's pace.
        if (engine::Component::time().timeScale() != 1) {
            if (firefx && fireSnd) firefx->playOneShot(fireSnd, fireVol);
        } else {
            if (name == weapon::kRpg && Rocket) {
                invoke(method::kDeactiveRocket, 0);
                // ammo is the reserve here, so after the last rocket the launcher stays empty.
                if (ammo > 0) invoke(method::kActiveRocket, kRocketReturn);
            }
            if (name == weapon::kDualM1911) {
                // The parity of the clip picks the side before the round is spent: 7 rounds fire
                // left, 6 right, 5 left.
                const bool left = bulletsLeft % 2 != 0;
                if (muzzleFlash)
                    muzzleFlash->transform().setLocalPosition(left ? DualGun_MuzzleLeftPos
                                                                   : DualGun_MuzzleRightPos);
                if (shellEjectPos)
                    shellEjectPos->transform().setLocalPosition(left ? DualGun_ShellLeftPos
                                                                     : DualGun_ShellRightPos);
                trigger(AnimatorComponent.get(), left ? anim::kFire2 : anim::kFire);
            } else {
                trigger(AnimatorComponent.get(), anim::kFire);
            }
            // The sound needs the scheduled time of this shot, so this call must come before
            // nextFireTime moves on below.
            PlayerAltAutoFireSources(nextFireTime);
        }
        silentShots = initialSilentShots;
    }
    // The schedule advances from the planned time, not from the frame that took the shot, so frame
    // jitter doesn't add up. With fireRate 0.1, a shot planned for 2.00 but taken at 1.97 puts the
    // next one at 2.10, not 2.07.
    lastFireTime = nextFireTime;
    nextFireTime += fireRate;
    if (!wholeClip()) {
        bulletsReloaded = 0;
        // A time this far in the past makes the elapsed-time tests on the reload pass at once,
        // even right after the start of the game.
        reloadStartTime = reloadEndTime = reloadLastStartTime = -16;
    }

    // The action camera may take this shot; otherwise the shot is resolved here.
    PlayerWeapons* pw = playerWeapons.get();
    if (random().range(0, kActionCamChance) == 0 && pw && pw->CheckingToEnableActionCamOrNot() &&
        pw->bulletslow)
        pw->FireProjectile = true;
    bool actionCam = false;
    if (!pw) {
        warnOnce("WeaponBehavior '" + name + "': no playerWeapons set; shots resolve nothing");
    } else if (!pw->FireProjectile || NoSlowMoForThisWeapon) {
        // The earlier routine is stopped first, so a swing still waiting out its delay is dropped
        // instead of landing together with this shot.
        stopRoutine(method::kFireOneShot);
        startRoutine(method::kFireOneShot);
    } else {
        // That shot spends no round: the slow bullet carries it.
        actionCam = true;
        pw->ActionSlowMotion = true;
        pw->SlowMooBulletActive();
        pw->FireProjectile = false;
        pw->weaponBehaviour = this;
        setEnabled(false);
    }
    stopReload();
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    if (otherfx) otherfx->clip = nullptr;
    if (!isMelee() && !melee) {
        // This count drives the growing spread in SprayDirection() and the growing view climb in
        // WeaponKick(). Melee swings leave it alone.
        ++bulletsJustFired;
        if (!actionCam && !(pw && pw->ActionSlowMotion)) {
            startRoutine(method::kMuzzFlash);
            if (spawnShell) startRoutine(method::kSpawnShell);
        }
    }
    if (!FPSWalkerComponent->holdingObject) {
        // fireRate is measured from this moment in several places, and clearing doReleaseFire
        // makes a completed pull worth one shot.
        shootStartTime = now();
        shooting = true;
        doReleaseFire = false;
    }
}

void WeaponBehavior::PlayerAltAutoFireSources(double playTime) {
    if (!hasSources()) return;
    firefx->clip =
        fireSndM1GrandFinalRoundSound && bulletsLeft == 1 ? fireSndM1GrandFinalRoundSound : fireSnd;
    autoFireAsource2->clip = fireSnd;
    // Two sources take turns, so queuing the next shot's sound doesn't cut off the one that is
    // still playing.
    engine::AudioSource* src = curAutofireAsource ? autoFireAsource1.get() : autoFireAsource2.get();
    curAutofireAsource = !curAutofireAsource;
    if (!src || !src->clip) return;
    src->volume = fireVol;
    const double dsp = dspNow();
    if (dsp < 0) {
        src->play();
    } else if (audioDisabled) {
        // A game-clock time means nothing to the audio scheduler: keep its distance from now.
        src->playScheduled(dsp + std::max(0.0, playTime - double(now())));
    } else {
        src->playScheduled(playTime);
    }
}

// ---------------------------------------------------------------------------------------------
// The shot

engine::Routine WeaponBehavior::FireOneShot() {
    // The flag is copied before the first wait, since offhandMelee() may clear meleeActive while
    // this routine sleeps. meleeSwing_ passes the copy on to the cast and hit functions.
    const bool offhand = meleeActive;
    meleeSwing_ = offhand;
    FPSRigidBodyWalker* w = FPSWalkerComponent.get();
    if (offhand && w && w->sprintActive) co_await engine::WaitSeconds{kSprintMeleeWait};
    hitCount = 0;
    if (isMelee() || offhand) {
        const bool backstab = FPSPlayerComponent && FPSPlayerComponent->canBackstab;
        // The weapon's own swings alternate left and right through swingSide. A possible backstab
        // takes the right swing whatever the turn, and an off-hand swing leaves the turn
        // unchanged.
        if (offhand || (!swingSide && !backstab)) {
            if (CameraAnimatorComponent) CameraAnimatorComponent->speed = 1.6f;
            trigger(CameraAnimatorComponent.get(), anim::kCamMeleeSwingLeft);
            if (offhand) {
                trigger(AnimatorComponent.get(), anim::kMelee);
                trigger(PlayerModelAnim.get(), anim::kOffhandMelee);
            } else {
                trigger(AnimatorComponent.get(), anim::kMeleeSwingLeft);
                trigger(PlayerModelAnim.get(), anim::kSwingLeft);
                swingSide = true;
            }
        } else {
            if (CameraAnimatorComponent) CameraAnimatorComponent->speed = 1.7f;
            trigger(CameraAnimatorComponent.get(), anim::kCamMeleeSwingRight);
            trigger(AnimatorComponent.get(), anim::kMeleeSwingRight);
            trigger(PlayerModelAnim.get(), anim::kSwingRight);
            swingSide = false;
        }
        // The cast waits until the animation has brought the weapon forward, so what counts is
        // where the player looks at that moment.
        co_await engine::WaitSeconds{offhand         ? offhandMeleeDelay
                                     : thirdPerson() ? tpMeleeSwingDelay
                                                     : meleeSwingDelay};
    } else {
        if (useWeaponKick) WeaponKick();
        // One round pays for the whole shot, however many pellets projectileCount asks for below.
        if (doReload)
            --bulletsLeft;
        else
            --ammo;
        if (burstState) ++burstShotsFired;
        trigger(PlayerModelAnim.get(), anim::kFire);
        if (tpUseShotgunAnims) trigger(tpShotgunAnim.get(), anim::kPump);
        trigger(tpPistolAnim.get(), anim::kFire);
    }
    // Looked up after the waits, because either may have gone in the meantime. A round already
    // spent is not given back.
    engine::Transform* cam = camera();
    if (!cam || !playerObj) co_return;
    for (int i = 0; i < projectileCount; ++i) {
        resolvePellet(cam->position(), cam->forward());
        if (offhand) break;  // one cast per swing
    }
}

void WeaponBehavior::resolvePellet(const engine::Vec3& camPos, const engine::Vec3& camFwd) {
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    direction = SprayDirection();
    const engine::Transform& player = playerObj->transform();
    const engine::Vec3 eye = player.position() + player.up() * 0.8f;
    const float d2 = engine::Vec3::distance(player.position(), camPos);
    // Only the third-person shot and its tracer aim from the eye: in first person the aim
    // ray would be one cast per pellet for nothing.
    if (thirdPerson()) {
        const float d1 = engine::Vec3::distance(camPos, eye);
        const engine::Vec3 aimDir = camFwd + direction;
        engine::Vec3 aim = camPos + aimDir * kLookAhead;
        // The ray starts as far ahead of the camera as the eye is, so things between the camera
        // and the player don't catch the aim. If it meets nothing, the point kLookAhead away
        // stands.
        if (auto h = physics->raycast(camPos + camFwd * d1, aimDir, range, bulletMask))
            aim = h->point;
        lookDirection = (aim - eye).normalized();
    }

    // Pool index 0 stands for a weapon without projectiles. An off-hand swing takes this branch
    // too, so a bow or launcher strikes with a cast instead of launching something.
    if (projectilePoolIndex == 0 || meleeSwing_) {
        if (isMelee() || meleeSwing_)
            meleeCast(camPos, camFwd);
        else
            gunCast(camPos, camFwd, d2, eye);
    } else {
        launchProjectile(camPos, camFwd, d2);
    }
}

void WeaponBehavior::meleeCast(const engine::Vec3& camPos, const engine::Vec3& camFwd) {
    auto* physics = engine().system<engine::PhysicsWorld>();
    rangeAmt = meleeSwing_ ? offhandMeleeRange : range;
    const float radius = (capsule ? capsule->radius() : 0.4f) * kMeleeRadius;
    const float heightMod = FPSWalkerComponent->playerHeightMod;
    if (!thirdPerson()) {
        const engine::Vec3 dir = weaponLookDirection + direction;
        // The thick sphere forgives a slightly missed aim, and the thin ray is tried only when it
        // finds nothing. A positive height modifier lengthens the sphere cast alone: with range 2
        // and modifier 0.5 it reaches 2.5, the ray 2.
        auto h =
            physics->sphereCast(camPos, radius, dir, rangeAmt * (1 + 0.5f * heightMod), bulletMask);
        if (!h) h = physics->raycast(camPos, dir, rangeAmt, bulletMask);
        if (h) HitObject(*h, direction, false);
    } else {
        // The camera stands behind the player in third person, so its distance is added to keep
        // the reach in front of the player: range 2 and zoom 3 cast 5 from the camera.
        const float zoomDist = CameraControlComponent ? CameraControlComponent->zoomDistance : 0;
        auto h = physics->sphereCast(camPos, radius, camFwd,
                                     rangeAmt + zoomDist + rangeAmt * heightMod * 0.5f, bulletMask);
        if (!h) h = physics->raycast(camPos, camFwd, rangeAmt + zoomDist, bulletMask);
        if (h) HitObject(*h, camFwd, false);
    }
}

void WeaponBehavior::gunCast(const engine::Vec3& camPos, const engine::Vec3& camFwd, float d2,
                             const engine::Vec3& eye) {
    auto* physics = engine().system<engine::PhysicsWorld>();
    std::optional<engine::RaycastHit> hit;
    engine::Vec3 forceDir;
    if (!thirdPerson()) {
        const bool dz = MouseLookComponent && MouseLookComponent->dzAiming;
        hit = physics->raycast(camPos, dz ? weaponLookDirection + direction : direction, range,
                               bulletMask);
        forceDir = weaponLookDirection + direction;
    } else if (auto h = physics->raycast(eye, lookDirection, range, bulletMask)) {
        if (h->distance < 1.5f) {
            hit = h;
            forceDir = lookDirection;
        } else {
            forceDir = camFwd + direction;
            hit = physics->raycast(camPos + camFwd * (0.9f * d2), forceDir, range, bulletMask);
        }
    }
    if (hit) {
        HitObject(*hit, forceDir, false);
        // A hit on water is followed by a second ray from the surface with its own mask, so things
        // below it take the hit too. The true flag tells HitObject() to leave out the impact
        // effects for that one.
        if (hit->tag == tag::kWater)
            if (auto below = physics->raycast(hit->point, direction, range, liquidMask))
                HitObject(*below, forceDir, true);
    }
    if (useTracers) startRoutine(EmitTracers(direction));
}

void WeaponBehavior::launchProjectile(const engine::Vec3& camPos, const engine::Vec3& camFwd,
                                      float d2) {
    YoltObjectPool* pool = YoltObjectPool::instance.get();
    engine::Transform* cam = camera();
    if (!pool || !cam) {
        warnOnce("WeaponBehavior '" + gameObject().name() + "': no object pool for projectiles");
        return;
    }
    const bool dz = MouseLookComponent && MouseLookComponent->dzAiming;
    const float s = thirdPerson() ? 0.9f * d2 : dz ? 0.5f : projSpawnForward;
    engine::GameObject* obj =
        pool->SpawnPooledObj(projectilePoolIndex, camPos + camFwd * s, cam->rotation());
    if (!obj) return;  // the pool logged it
    projectile = obj;
    auto* physics = engine().system<engine::PhysicsWorld>();
    // Projectile and shooter are made to ignore each other; otherwise it could strike the player's
    // own capsule while leaving.
    if (physics && capsule)
        if (auto* col = obj->getComponent<engine::Collider>())
            physics->ignoreCollision(*col, *capsule);
    if (auto* arrow = obj->getComponent<ArrowObject>()) {
        arrow->InitializeProjectile();
        arrow->damageAddAmt = arrow->damageAdd * fireHoldMult;
        arrow->velFactor = fireHoldMult;
        arrow->objectPoolIndex = projectilePoolIndex;
        const engine::Camera* mainCam = engine::Camera::main(engine());
        arrow->visibleDelay =
            ((mainCam && mainCam->nearClipPlane < 0.1f) || thirdPerson()) && !dz ? 0.2f : 0;
    }
    projBody = obj->getComponent<engine::Rigidbody>();
    if (engine::Rigidbody* rb = projBody.get()) {
        // A copy from the pool may still carry the motion of its last flight, which would add to
        // the new impulse.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        // A pulled launch scales with the charge but keeps a floor. With projectileForce 5 and
        // minimumProjForce 1.5, no hold gives 1.5, half a hold 4 and a full one 6.5.
        projectileForceAmt = pullProjectileForce ? projectileForce * fireHoldMult + minimumProjForce
                                                 : projectileForce;
        rb->addForce((thirdPerson() ? camFwd : direction) * projectileForceAmt,
                     engine::ForceMode::Impulse);
        if (projRotUp > 0 || projRotSide > 0) {
            rb->setMaxAngularVelocity(10);
            rb->addRelativeTorque({0, random().range(projRotSide, 1.5f * projRotSide), 0});
            rb->addRelativeTorque({random().range(projRotUp, 1.5f * projRotUp), 0, 0});
        }
    }
    // A longer hold burns the fuse down in the hand: with fuseTime 3, no hold leaves 3.2 s, half a
    // hold 1.7 s and a full one 0.2 s.
    if (auto* g = obj->getComponent<GrenadeObject>())
        g->fuseTimeAmt = fuseTime * (1 - fireHoldMult) + 0.2f;
    // The charge is reset last, since the arrow, the impulse and the fuse above read it.
    // offhandMelee() also refuses to swing while it is above zero.
    fireHoldTimer = fireHoldMult = 0;
}

engine::Vec3 WeaponBehavior::SprayDirection() {
    // Aiming and single fire both tighten the spread. A shotSpread of 0.3 stays 0.3 from the hip,
    // 0.15 in selectable single fire, 0.1 when zoomed and 0.06 with both; crouching takes a
    // quarter off the result.
    const bool selectableSemi = fireModeSelectable && semiAuto;
    float base;
    if (zoomed() && !isMelee())
        base = selectableSemi ? shotSpread / 5 : shotSpread / 3;
    else
        base = selectableSemi ? shotSpread * 0.5f : shotSpread;
    shotSpreadAmt = FPSWalkerComponent && FPSWalkerComponent->crouched ? base * 0.75f : base;
    float g = 1;
    // The factor stays at 1.2 for the first shots and then climbs. With shotsBeforeRecoil 4 and
    // aimDirRecoilIncrease 2, the fifth shot gives 2^0.6, about 1.5, and the eighth 5^0.6, about
    // 2.6.
    if (useRecoilIncrease)
        g = bulletsJustFired <= shotsBeforeRecoil
                ? 1.2f
                : std::pow(float(bulletsJustFired - shotsBeforeRecoil + 1),
                           1.2f / aimDirRecoilIncrease);
    const float u = random().value(), v = random().value();
    // 1 - 2u turns a random value from 0 to 1 into an offset to either side. As the forward part
    // is 1, a spread of 0.1 strays at most 0.1 sideways per unit of distance. The vector is not
    // normalized.
    const engine::Vec3 local{g * shotSpreadAmt * (1 - 2 * u), g * shotSpreadAmt * (1 - 2 * v), 1};
    const engine::Transform* frame = thirdPerson() && camera() ? camera() : &transform();
    return frame->transformDirection(local);
}

void WeaponBehavior::WeaponKick() {
    engine::Transform* cam = camera();
    if (thirdPerson() || !cam) return;
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    if ((zoomed() || w.prone) && !isMelee()) {
        kickUpAmt = kickUp;
        kickSideAmt = kickSide;
    } else {
        kickRollAmt = kickRoll * 0.5f;
        const bool crouchMoving = w.crouched && (horizontal != 0 || vertical != 0);
        const float m = crouchMoving ? 2.75f : 1.75f;
        kickUpAmt = kickUp * m;
        kickSideAmt = kickSide * m;
    }
    // The sideways kick may go either way, while the upward one has a lower bound and so lifts the
    // view for a positive kickUpAmt: an amount of 2 gives 3 to 4 degrees.
    const float s = random().range(-2 * kickSideAmt, 2 * kickSideAmt);
    const float k = random().range(1.5f * kickUpAmt, 2 * kickUpAmt);
    const engine::Vec3 a = cam->localEulerAngles();
    kickRotation = engine::Quat::euler(a.x - k, a.y - s, a.z);
    // The camera is moved a tenth of the way here, and kickRotation keeps the full target.
    cam->setLocalRotation(engine::Quat::slerp(cam->localRotation(), kickRotation, 0.1f));

    SmoothMouseLook* look = MouseLookComponent.get();
    if (!useViewClimb || !look || look->dzAiming) return;
    float c = 1;
    if (useRecoilIncrease)
        c = w.prone ? 0.5f
            : bulletsJustFired <= shotsBeforeRecoil
                ? 1.2f
                : std::pow(float(bulletsJustFired - shotsBeforeRecoil + 1),
                           1.2f / viewKickIncrease);
    // Unlike the kick, the climb goes into the look input's own recoil values. With k 4 and
    // viewClimbUp 1 it adds 0.5, or 0.1 when useRecoilIncrease is set and c is 1.2.
    if (viewClimbUp > 0)
        look->recoilY += k * 0.125f * viewClimbUp * (useRecoilIncrease ? c / 6 : 1);
    // The first part sways with the random sign of s, while viewClimbRight is a steady drift to
    // one side.
    if (viewClimbSide > 0 || viewClimbRight > 0)
        look->recoilX +=
            (s * 0.25f * viewClimbSide + viewClimbRight) * (useRecoilIncrease ? c * 0.5f : 1);
}

// ---------------------------------------------------------------------------------------------
// Hits

void WeaponBehavior::hitProps(engine::GameObject& obj, int layer,
                              const engine::Vec3& directionArg) {
    FPSPlayer* p = FPSPlayerComponent.get();
    auto hitTime = [p] {
        if (p) p->UpdateHitTime();
    };
    if (layer == layer::kNpc) {
        engine::Transform* cam = camera();
        const engine::Vec3 camPos = cam ? cam->position() : engine::Vec3{};
        // An NPC takes damage here only while its AIR component is enabled. Hits on body parts go
        // through LocationDamage below, which checks the AI it refers to. UpdateHitTime() follows
        // damage that was handed on, not a mere touch.
        if (auto* cd = obj.getComponent<CharacterDamage>()) {
            if (auto* air = obj.getComponent<AIR>(); air && air->enabled()) {
                cd->ApplyDamage(damageAmt, directionArg, camPos, &transform(), true, false, nullptr,
                                0);
                hitTime();
            }
        }
        if (auto* ld = obj.getComponent<LocationDamage>()) {
            if (ld->AIComponent && ld->AIComponent->enabled()) {
                ld->ApplyDamage(damageAmt, directionArg, camPos, &transform(), true, false);
                hitTime();
            }
        }
    } else if (layer == layer::kBreakable) {
        if (auto* b = obj.getComponent<BreakableObject>()) {
            b->ApplyDamage(damageAmt);
            hitTime();
        }
    } else if (layer == layer::kProp) {
        if (auto* a = obj.getComponent<AppleFall>()) {
            a->ApplyDamage(damageAmt);
            hitTime();
        }
        // The components in this chain exclude each other in this order, so a prop that is both
        // breakable and explosive takes the damage as breakable. AppleFall above is checked apart
        // from them.
        if (auto* b = obj.getComponent<BreakableObject>()) {
            b->ApplyDamage(damageAmt);
            hitTime();
        } else if (auto* e = obj.getComponent<ExplosiveObject>()) {
            e->ApplyDamage(damageAmt);
            hitTime();
        } else if (auto* m = obj.getComponent<MineExplosion>()) {
            m->ApplyDamage(damageAmt);
            hitTime();
        }
    }
}

void WeaponBehavior::HitObject(const engine::RaycastHit& hit, const engine::Vec3& directionArg,
                               bool isSecondCast) {
    // Only bodies that move freely under gravity are pushed. The force is scaled by the physics
    // step: at 0.02 s the divisor is 2, so a force of 200 pushes with 100.
    if (engine::Rigidbody* rb = hit.rigidbody; rb && rb->useGravity() && !rb->isKinematic())
        rb->addForceAtPosition(
            directionArg * (float(force) / (engine::Component::time().fixedDeltaTime() * 100)),
            hit.point);
    // Must be set before hitProps(), which hands damageAmt to whatever was struck.
    damageAmt = meleeSwing_ ? offhandMeleeDamage : float(damage);
    if (hit.gameObject) hitProps(*hit.gameObject, hit.layer, directionArg);
    // Damage and push are already done at this point; a second cast through water skips just the
    // visible effects.
    if (isSecondCast || !hit.collider) return;
    const bool meleeAttack = isMelee() || meleeSwing_;
    WeaponEffects* fx = WeaponEffectsComponent.get();
    if (!fx) fx = WeaponEffects::Instance.get();
    if (!fx) return;
    if (hit.tag == tag::kFlesh) {
        // FireOneShot() zeroes the count for each shot, so this limits the flesh effects of one
        // shotgun blast. Pellets over the limit have still dealt their damage.
        if (++hitCount > kMaxFleshHits) return;
        // The effect is drawn a little towards the camera, so it doesn't vanish inside the body.
        const engine::Vec3 back = camera() ? camera()->forward() * kFleshBack : engine::Vec3{};
        fx->ImpactEffects(hit.collider, hit.point - back, false, meleeAttack, hit.normal);
        return;
    }
    fx->ImpactEffects(hit.collider, hit.point, false, meleeAttack, hit.normal);
    // A trigger volume has no solid surface to carry a mark, so it gets the impact effect alone.
    if (!hit.collider->isTrigger()) fx->BulletMarks(hit, meleeAttack);
}

}  // namespace game
