/*
 * Runs a held weapon's state around its shots: references, ammo limits, readiness to fire, fire
 * mode, HUD counts and the motion of its mesh. start() collects references and records the rest
 * pose that later steps return to; InitializeWeapon() repeats the lookups at switch-in and
 * restarts the ready phase. Each update() first decides whether the weapon may shoot, and the fire
 * mode and sprint steps after it read that canShoot result. lateUpdate() then writes the counts
 * and rolls the mesh. References may be null, so most steps test them and skip their work.
 */
#include "combat/WeaponBehavior.h"

#include <cmath>

#include "combat/AmmoText.h"
#include "combat/CamAndWeapAnims.h"
#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/MovePlayerAndCamera.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponPivot.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Format.h"
#include "engine/core/math/EulerParts.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace game {

namespace {

engine::Slider* sliderOf(const engine::Ref<engine::GameObject>& g) {
    return g ? g->getComponent<engine::Slider>() : nullptr;
}

void writeText(const engine::Ref<engine::GameObject>& g, int value) {
    if (!g) return;
    if (auto* t = g->getComponent<engine::Text>()) t->text = std::to_string(value);
}

// Written as a negated comparison because NaN fails every ordering test; v < 0 would let it
// through. Zero passes, so a fireRate of 0 is kept.
bool bad(float v) {
    return !(v >= 0);
}  // NaN or negative

}  // namespace

void WeaponBehavior::reflect(engine::Reflector<WeaponBehavior>& r) {
    using W = WeaponBehavior;
    r.field("haveWeapon", &W::haveWeapon)
        .field("weaponNumber", &W::weaponNumber)
        .field("ammo", &W::ammo)
        .field("bulletsLeft", &W::bulletsLeft)
        .field("bulletsPerClip", &W::bulletsPerClip)
        .field("bulletsToReload", &W::bulletsToReload)
        .field("semiAuto", &W::semiAuto)
        .field("burstFire", &W::burstFire)
        .method("InitializeWeapon", &W::InitializeWeapon)
        .method("Fire", &W::Fire)
        .method("FireOneShot", &W::FireOneShot)
        .method("Reload", &W::Reload)
        .method("MuzzFlash", &W::MuzzFlash)
        .method("BarrelSmoke", &W::BarrelSmoke)
        .method("SpawnShell", &W::SpawnShell)
        .method("DeactiveHMG2", &W::DeactiveHMG2)
        .method("ActiveRocket", &W::ActiveRocket)
        .method("DeactiveRocket", &W::DeactiveRocket)
        .method("ReloadSound", &W::ReloadSound)
        .method("ReloadOnce", &W::ReloadOnce)
        .method("ReloadLast", &W::ReloadLast)
        .method("ActiveBulletShell", &W::ActiveBulletShell)
        .method("DeactiveBulletShell", &W::DeactiveBulletShell)
        .method("ejectclip", &W::ejectclip)
        .method("RevolverBulletActive", &W::RevolverBulletActive)
        .method("Revolver2BulletActive", &W::Revolver2BulletActive)
        .method("GrenadeLauncherBulletActive", &W::GrenadeLauncherBulletActive);
}

// ---------------------------------------------------------------------------------------------
// Small helpers

float WeaponBehavior::now() const {
    return engine::Component::time().time();
}

bool WeaponBehavior::zoomed() const {
    return FPSPlayerComponent && FPSPlayerComponent->zoomed;
}

bool WeaponBehavior::thirdPerson() const {
    return CameraControlComponent && CameraControlComponent->thirdPersonActive;
}

// Part of update() tests hitPoints > 0 directly instead of calling this, so changing the threshold
// here leaves that test alone.
bool WeaponBehavior::alive() const {
    return FPSPlayerComponent && FPSPlayerComponent->hitPoints >= FPSPlayer::kDeadBelow;
}

engine::Transform* WeaponBehavior::camera() const {
    return mainCamTransform ? &mainCamTransform->transform() : nullptr;
}

bool WeaponBehavior::baseAnimPast(float share) const {
    // Without an animator nothing holds the press back.
    if (!AnimatorComponent || !AnimatorComponent->isActiveAndEnabled()) return true;
    return AnimatorComponent->getCurrentStateInfo(0).normalizedTime > share;
}

void WeaponBehavior::warnOnce(const std::string& text) {
    // The whole text is the key, so the same message with a different value in it is logged again.
    if (warned_.insert(text).second) log().warning(text);
}

void WeaponBehavior::trigger(engine::Animator* a, std::string_view name) const {
    if (a) a->setTrigger(name);
}

void WeaponBehavior::playOther(const Clip& c, float volume) {
    if (otherfx && c) otherfx->playOneShot(c, volume);
}

// ---------------------------------------------------------------------------------------------
// Start-up and switch-in

void WeaponBehavior::findReferences(bool fromEngineCamera) {
    // At start the camera named by MovePlayerAndCamera comes first and the engine's main camera is
    // the fallback; at switch-in the engine's main camera is asked directly.
    engine::GameObject* cam = nullptr;
    if (fromEngineCamera) {
        if (engine::Camera* c = engine::Camera::main(engine())) cam = &c->gameObject();
    } else if (MovePlayerAndCamera::Instance && MovePlayerAndCamera::Instance->MainCameraObj) {
        cam = MovePlayerAndCamera::Instance->MainCameraObj.get();
    }
    if (!cam)
        if (engine::Camera* c = engine::Camera::main(engine())) cam = &c->gameObject();
    // update() and lateUpdate() return early while mainCamTransform is null, which is what keeps
    // the weapon inert.
    if (!cam) {
        warnOnce("WeaponBehavior: no main camera; the weapon stays inert");
        return;
    }
    mainCamTransform = cam;
    CameraAnimatorComponent = cam->getComponent<engine::Animator>();
    CameraControlComponent = cam->getComponent<CameraControl>();
    // Without a CameraControl these three references keep the values they already had, so
    // playerObj may still be valid below.
    if (CameraControl* cc = CameraControlComponent.get()) {
        playerObj = cc->playerObj;
        weaponObj = cc->weaponObj;
        PlayerCharacterComponent = cc->PlayerCharacterComponent;
    }
    if (!playerObj) {
        warnOnce("WeaponBehavior: the main camera's control names no player");
        return;
    }
    FPSPlayerComponent = playerObj->getComponent<FPSPlayer>();
    if (FPSPlayer* p = FPSPlayerComponent.get()) {
        FPSWalkerComponent = p->FPSWalkerComponent;
        IronsightsComponent = p->IronsightsComponent;
        PlayerWeaponsComponent = p->PlayerWeaponsComponent;
        InputComponent = p->InputComponent;
        MouseLookComponent = p->MouseLookComponent;
        WeaponEffectsComponent = p->WeaponEffectsComponent;
        WeaponPivotComponent = p->WeaponPivotComponent;
        AmmoText1 = p->ammoUiObj ? p->ammoUiObj->getComponent<AmmoText>() : nullptr;
        AmmoText2 = p->ammoUiObjShadow ? p->ammoUiObjShadow->getComponent<AmmoText>() : nullptr;
    }
    // The player may not have started yet: find what it would have found.
    if (!FPSWalkerComponent) FPSWalkerComponent = playerObj->getComponent<FPSRigidBodyWalker>();
    if (!IronsightsComponent) IronsightsComponent = playerObj->getComponent<Ironsights>();
    if (!InputComponent) InputComponent = playerObj->getComponent<InputControl>();
    // The mouse look is sought on the camera's parent, not on the player object like the other
    // components.
    if (!MouseLookComponent && cam->transform().parent())
        MouseLookComponent =
            cam->transform().parent()->gameObject().getComponent<SmoothMouseLook>();
    if (!PlayerWeaponsComponent && weaponObj)
        PlayerWeaponsComponent = weaponObj->getComponent<PlayerWeapons>();
    // Read after the fallbacks above, since the sights may only just have been found there.
    if (IronsightsComponent)
        CamAndWeapAnimsComponent = IronsightsComponent->CamAndWeapAnimsComponent;
    if (FPSWalkerComponent) capsule = FPSWalkerComponent->capsule;
    AnimatorComponent = gameObject().getComponent<engine::Animator>();
    WeaponAnimatorComponent = weaponMesh ? weaponMesh->getComponent<engine::Animator>() : nullptr;
}

void WeaponBehavior::takeAudioSources() {
    aSources.clear();
    // Everything is nulled first, so when the holder is missing or has too few sources, users of
    // these pointers see null and skip the sound.
    firefx = otherfx = autoFireAsource1 = autoFireAsource2 = nullptr;
    if (!weaponObj) return;
    for (engine::AudioSource* s : weaponObj->getComponents<engine::AudioSource>())
        aSources.emplace_back(s);
    if (aSources.size() < size_t(kAudioSources)) {
        // Sounds are skipped rather than read past the end of the list.
        warnOnce(engine::format(
            "WeaponBehavior: the weapon holder '{0}' carries {1} audio sources, {2} needed; "
            "weapon sounds are skipped",
            weaponObj->name(), int(aSources.size()), kAudioSources));
        return;
    }
    // The order of the sources on the holder decides their roles. firefx and autoFireAsource1 are
    // the same source, so a setting made on one shows on the other.
    firefx = autoFireAsource1 = aSources[0];
    otherfx = aSources[1];
    autoFireAsource2 = aSources[2];
    firefx->clip = fireSnd;
}

void WeaponBehavior::checkDesignerValues() {
    // Bad content falls back to the designer defaults, once, with a line naming it.
    auto fix = [this](float& v, float fallback, const char* name) {
        if (!bad(v)) return;
        warnOnce(engine::format("WeaponBehavior '{0}': {1} {2} is not valid; {3} is used",
                                gameObject().name(), name, v, fallback));
        v = fallback;
    };
    fix(fireRate, 0.097f, "fireRate");
    fix(reloadTime, 1.75f, "reloadTime");
    fix(shotSpread, 0, "shotSpread");
    // Applies only to weapons that reload from a clip. With bulletsToReload 0 and a clip of 8,
    // each reload would add nothing; the value becomes 8.
    if (doReload && !unarmed && !isMelee() && bulletsToReload <= 0 && bulletsPerClip > 0) {
        warnOnce(engine::format(
            "WeaponBehavior '{0}': bulletsToReload {1} never loads a round; the whole clip is used",
            gameObject().name(), bulletsToReload));
        bulletsToReload = bulletsPerClip;
    }
}

// The order matters: the audio sources and shading values come through references found first, and
// the designer values are checked before shotSpread and bulletsToReload are used.
void WeaponBehavior::start() {
    findReferences(false);
    if (weaponMesh) {
        // Taken before the mesh is shrunk or shifted. thirdPersonScale() restores this scale, and
        // roll() moves the zoomed mesh back to this position.
        weaponMeshInitalPos = weaponMesh->transform().localPosition();
        initialWeaponMeshScale = weaponMesh->transform().localScale();
    }
    takeAudioSources();
    if (PlayerWeaponsComponent) {
        shadeColor = PlayerWeaponsComponent->shadeColor;
        sunLightObj = PlayerWeaponsComponent->sunLightObj;
    }
    materialList.clear();
    if (weaponMesh)
        for (engine::Renderable* r : weaponMesh->getComponentsInChildren<engine::Renderable>(true))
            if (r != ignoreMeshShading.get()) materialList.push_back(&r->material());
    FPmuzzleRenderer = muzzleFlash ? muzzleFlash->getComponent<engine::Renderable>() : nullptr;
    muzzleLightComponent = muzzleLightObj ? muzzleLightObj->getComponent<engine::Light>() : nullptr;
    muzzleSmokeComponent = muzzleSmokeParticles.get();
    muzzleRendererComponent = FPmuzzleRenderer;
    // The twin pistols move the ejection point in use from their first shot on, before any
    // shell has chosen one.
    if (!shellEjectPos) shellEjectPos = shellEjectPosition;

    checkDesignerValues();
    if (!unarmed) {
        if (isMelee()) {
            bulletsLeft = bulletsPerClip;
        } else {
            if (FPmuzzleRenderer) {
                FPmuzzleRenderer->setEnabled(false);
                muzzleFlashColor =
                    FPmuzzleRenderer->material().getColor(engine::Material::kTintColor);
            }
            if (TPmuzzleRenderer) TPmuzzleRenderer->setEnabled(false);
            if (muzzleLightComponent) muzzleLightComponent->setEnabled(false);
            // A saved or designed count outside the clip is pulled into range: 40 rounds with a
            // clip of 30 become 30, and a negative count becomes 0.
            bulletsLeft = engine::mathf::clamp(bulletsLeft, 0, bulletsPerClip);
        }
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : semiAuto ? 3.5f : 6.5f;
        // Clears just the water surface's bit, so every other layer in bulletMask stays in the
        // mask.
        liquidMask = bulletMask & ~(1u << layer::kWaterSurface);
        // Keeps a new weapon from looking as if it had just fired. At time 0 the elapsed time is
        // already 1 second, well past a fireRate of 0.097, so roll() does not hold the roll at
        // zero.
        shootStartTime = -1;
        shotSpreadAmt = shotSpread;
        gunAngles = gunAnglesTarget;
        transform().setLocalEulerAngles(gunAngles);
        if (weaponMesh) initialRollAngle = weaponMesh->transform().localEulerAngles().z;
        initialSilentShots = silentShots;
        bulletsToReload = engine::mathf::clamp(bulletsToReload, 0, bulletsPerClip);
        recoveryTimeAmt = PistolSprintAnim ? kPistolSprintRecovery : kSprintRecovery;
    }
    writeHud();
    if (engine::Slider* s =
            ButtonController::Instance ? sliderOf(ButtonController::Instance->AmmoObj) : nullptr)
        s->maxValue = float(bulletsLeft + ammo);
    firstActivation_ = false;
}

// Runs the switch-in. The lookups and the hide and light settings apply on every call, while the
// ready phase at the end runs only during a real weapon switch.
void WeaponBehavior::InitializeWeapon() {
    findReferences(true);
    takeAudioSources();
    if (autoFireAsource2) autoFireAsource2->clip = fireSnd;
    if (firefx) {
        firefx->spatialBlend = 0;
        firefx->panStereo = 0;
    }
    firingPauseMinimumTime = fireRate;
    // Comes before the ready sound below, because cancelling stops the otherfx source that plays
    // it.
    CancelWeaponPull(false);
    muzzActive = true;
    if (FPSPlayerComponent && FPSPlayerComponent->canvasObj)
        FPSPlayerComponent->canvasObj->setActive(true);
    // A weapon that cannot reload and has no ammo is put away at once; update() repeats the same
    // rule every frame for one that runs dry in the hands.
    if (!unarmed && !doReload && !nonReloadWeapon && ammo <= 0 && FPSWalkerComponent)
        FPSWalkerComponent->hideWeapon = true;
    if (useLight) {
        if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
        if (spot) spot->setEnabled(lightOn);
        if (point) point->setEnabled(lightOn);
    }
    // The slider's range follows the weapon in the hands: set at every switch-in, so that a
    // later clip size or another weapon's larger count never runs past it.
    if (engine::Slider* s =
            ButtonController::Instance ? sliderOf(ButtonController::Instance->AmmoObj) : nullptr)
        s->maxValue = float(bulletsLeft + ammo);

    const bool switching = PlayerWeaponsComponent && PlayerWeaponsComponent->switching;
    // Stops here for bare hands, for a weapon with no ammo, no reload and no melee swing, during
    // the first moments of a level, and when no switch is under way. Passing this test also proves
    // PlayerWeaponsComponent is not null, which the code below relies on.
    if (unarmed || !(ammo > 0 || doReload || meleeSwingDelay > 0) ||
        engine::Component::time().timeSinceLevelLoad() <= kLevelSettle || !switching)
        return;
    stopReload();
    if (IronsightsComponent) IronsightsComponent->reloading = false;
    startTime = now();
    // Snaps to the target instead of smoothing, so the new weapon does not swing in from its
    // earlier angles.
    gunAngles = gunAnglesTarget;
    transform().setLocalEulerAngles(gunAngles);
    // The flag serves one switch-in. A thrown offhand weapon gets a scaled ready time and neither
    // the ready sound nor the ready trigger.
    if (isOffhandThrow) {
        readyTimeAmt = readyTime * offhandThrowReadyMod;
        isOffhandThrow = false;
    } else {
        readyTimeAmt = readyTime;
        playOther(readySnd);
        if (!PlayerWeaponsComponent->offhandThrowActive)
            trigger(AnimatorComponent.get(), anim::kReady);
    }
}

// Drops a held pull or throw in progress. Stopping otherfx ends whatever that shared source is
// playing, not just a pull sound. hideAndSprint() calls this each frame while the weapon is
// hidden, and passes false so the neutral trigger is not fired each time.
void WeaponBehavior::CancelWeaponPull(bool neutralAnim) {
    fireOnReleaseState = pullAnimState = releaseAnimState = false;
    fireHoldTimer = fireHoldMult = 0;
    if (otherfx) otherfx->stop();
    if (neutralAnim && weaponNumber != 0) trigger(AnimatorComponent.get(), anim::kNeutral);
}

void WeaponBehavior::onDisable() {
    // Delayed calls outlive the object's activity; the repeating load sounds belong to the
    // reload that deactivation ended.
    cancelInvoke(method::kReloadSound);
    cancelInvoke(method::kReloadOnce);
}

// ---------------------------------------------------------------------------------------------
// The per-frame core

void WeaponBehavior::update() {
    const engine::Time& t = engine::Component::time();
    if (!FPSPlayerComponent || !FPSWalkerComponent || !mainCamTransform) return;
    interruptedThisFrame_ = false;
    // A paused game or a zero-length frame skips this block. pitch() stays outside it so that
    // sounds follow the time scale down to 0.
    if (t.timeScale() > 0 && t.deltaTime() > 0) {
        // 1. Inputs and the weapon's look ray.
        horizontal = FPSWalkerComponent->inputX;
        vertical = FPSWalkerComponent->inputY;
        const engine::Vec3 camPos = camera()->position();
        const engine::Transform* parent = transform().parent();
        // The parent's direction is used because gunAngleSmoothing() turns this transform; its own
        // forward would carry that sway into the ray.
        const engine::Vec3 fwd = parent ? parent->forward() : transform().forward();
        weaponRay = {camPos, fwd};
        weaponLookDirection = ((camPos + fwd * kLookAhead) - camPos).normalized();
        thirdPersonScale();                                                                    // 2
        if (!doReload && !nonReloadWeapon && ammo < 1) FPSWalkerComponent->hideWeapon = true;  // 3
        shading();                                                                             // 4
        writeAmmoTexts();                                                                      // 5
        if (!unarmed) {
            if (alive()) {
                lastReload = now() - reloadLastStartTime < reloadLastTime;  // 6
                reloadChecks();
                // Must come before the fire mode button and the sprint animation, which both read
                // the canShoot it sets.
                hideAndSprint();
                emptyClick();                                                               // 7
                fireModeButton();                                                           // 8
                // A burst count ends after a pause longer than one firing interval plus
                // kBurstReset, so steady fire at the weapon's rate keeps counting.
                if (now() - shootStartTime > fireRate + kBurstReset) bulletsJustFired = 0;  // 9
            }
            sprintAnimation();  // 10
        }
    }
    pitch();  // 11
    if (t.timeScale() > 0) {
        // 12. The renderer in use, the flash, reload, fire-on-release, melee and triggers.
        if (thirdPerson()) {
            // Switched off here because muzzleRendererComponent now names the third-person
            // renderer.
            if (FPmuzzleRenderer) FPmuzzleRenderer->setEnabled(false);
            muzzleRendererComponent = TPmuzzleRenderer;
        } else {
            muzzleRendererComponent = FPmuzzleRenderer;
        }
        if (!unarmed) {
            if (FPSPlayerComponent->hitPoints > 0) {
                flashFade();
                triggerHandling();
            } else if (doReleaseFire && PlayerWeaponsComponent) {
                // A player who dies during a release-fire throw would otherwise leave this set,
                // and InitializeWeapon() would then hold back the next weapon's ready trigger.
                PlayerWeaponsComponent->offhandThrowActive = false;
            }
        }
        gunAngleSmoothing();  // 13
        flashlight();         // 14
    }
}

// Shrinks the mesh to a thousandth instead of deactivating it, so its object stays active.
// thirdpersonState limits the scale writes to the frames where the view changes.
void WeaponBehavior::thirdPersonScale() {
    if (!weaponMesh) return;
    if (thirdPerson()) {
        if (!thirdpersonState) {
            weaponMesh->transform().setLocalScale({0.001f, 0.001f, 0.001f});
            thirdpersonState = true;
        }
        // Written every frame in third person, so it replaces the ready time that
        // InitializeWeapon() chose, including the offhand one.
        readyTimeAmt = readyTime * kThirdPersonReady;
    } else if (thirdpersonState) {
        weaponMesh->transform().setLocalScale(initialWeaponMeshScale);
        thirdpersonState = false;
    }
}

// Decides canShoot for this frame and notes when the weapon came out of a sprint. Despite its
// name, sprintState is true while the weapon is out of the sprint pose and false during it.
void WeaponBehavior::hideAndSprint() {
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    Ironsights* sights = IronsightsComponent.get();
    const bool reloading = sights && sights->reloading;
    bool ready = false;
    if (w.hideWeapon) {
        CancelWeaponPull(false);
        hideAnimState = true;
        if (PlayerWeapons* inv = PlayerWeaponsComponent.get())
            inv->pullGrenadeState = inv->offhandThrowActive = inv->grenadeThrownState = false;
        // A climb that lowers the weapon is the one hidden case that blocks shooting here;
        // clearing sprintState makes the recovery time start afresh afterwards.
        if (w.climbing && w.lowerGunForClimb) {
            if (sights) sights->climbMove = isMelee() ? kClimbLowerMelee : kClimbLower;
            canShoot = sprintState = false;
            return;
        }
        ready = true;
    } else {
        // Fires the ready trigger once when the weapon reappears. For the frag grenade the flag
        // stays set and no trigger is sent.
        if (hideAnimState && gameObject().name() != weapon::kFragGrenade) {
            trigger(AnimatorComponent.get(), anim::kReady);
            hideAnimState = false;
        }
        if (sights) sights->climbMove = 0;
        const bool moving = w.moving;
        // For a player who is not prone this comes down to vertical input when only forward
        // sprints count, and to moving otherwise. Strafing alone with forwardSprintOnly gives
        // false, so the weapon is ready. When prone, sideways input also holds the pose.
        const bool holdsPose = !(((vertical == 0 && (w.forwardSprintOnly || !moving)) ||
                                  (vertical != 0 && !w.forwardSprintOnly && !moving)) &&
                                 (horizontal == 0 || !w.prone));
        const bool fireHeld = InputComponent && InputComponent->fireHold;
        // Any single clause is enough to end the sprint pose. Sprinting upright and forward with
        // no fire, zoom, fall or reload satisfies none of them, so the weapon stays down.
        ready = (!w.sprintActive && !w.prone) || (reloading && !w.sprintReload) || w.crouched ||
                (zoomed() && !isMelee()) || w.cancelSprint || (w.jumping && !w.grounded) ||
                w.fallingDistance > kFallReady || (fireHeld && !w.prone) || !holdsPose;
        if (!ready) {
            sprintState = false;
            canShoot = zoomed() && !isMelee() && !(reloading && !w.sprintReload);
            return;
        }
    }
    // Stamped only on the change. If the sprint ends at 12.0 seconds, recoveryTime stays 12.0 on
    // the following frames, so the recovery can run out.
    if (!sprintState) {
        recoveryTime = now();
        sprintState = true;
    }
    canShoot = true;
    sprintReloadState = false;
}

// Makes one change per press: the button must be released before fireModeState allows another. A
// press held through a reload still counts, because the latch is cleared only after a change.
void WeaponBehavior::fireModeButton() {
    if (!InputComponent) return;
    const bool press = InputComponent->fireModePress || InputComponent->xboxDpadUpPress;
    if (!press) {
        fireModeState = true;
        return;
    }
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    if (!fireModeState || !canShoot || reloading || !baseAnimPast(kAnimReady)) return;
    // Any burst in progress is dropped, even on a weapon whose mode cannot be selected.
    burstState = false;
    burstShotsFired = 0;
    doReleaseFire = false;
    if (!fireModeSelectable) return;
    // With burstAndAuto the presses cycle from semi-automatic to burst, to automatic and back.
    // Without it they switch semiAuto on and off and leave burstFire alone.
    if (semiAuto) {
        semiAuto = false;
        if (burstAndAuto) burstFire = true;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 6.5f;
    } else {
        if (burstAndAuto && burstFire)
            burstFire = false;
        else
            semiAuto = true;
        muzzleFlashReduction = projectileCount >= 2 ? 2.0f : 3.5f;
    }
    fireModeState = false;
    playOther(noammoSnd);
}

// Sends a trigger only when the state changes, since repeating it each frame would queue the
// animation again. sprintSwitchTime records the moment of either change.
void WeaponBehavior::sprintAnimation() {
    FPSRigidBodyWalker& w = *FPSWalkerComponent;
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    const bool rising = !w.proneRisen;  // still rising from prone below standing height
    if (canShoot || w.hideWeapon || w.crouched || rising || reloading || w.cancelSprint ||
        !w.moving) {
        if (sprintAnimState) {
            if (inv) inv->sprintSwitchTime = now();
            trigger(AnimatorComponent.get(), anim::kSprintingReverse);
            sprintAnimState = false;
        }
    } else if (!sprintAnimState) {
        if (inv) inv->sprintSwitchTime = now();
        trigger(AnimatorComponent.get(), anim::kSprinting);
        sprintAnimState = true;
    }
}

void WeaponBehavior::pitch() {
    const float ts = engine::Component::time().timeScale();
    if (otherfx) otherfx->pitch = ts;
    if (firefx) {
        // At half speed a firePitch of 1.1 gives 0.55. The second automatic source copies the
        // value so that alternating shots sound alike.
        firefx->pitch = firePitch * ts;
        if (autoFireAsource1) autoFireAsource1->pitch = firefx->pitch;
        if (autoFireAsource2) autoFireAsource2->pitch = firefx->pitch;
    }
}

void WeaponBehavior::gunAngleSmoothing() {
    const float sdt = engine::Component::time().smoothDeltaTime();
    // Smoothing divides by the time step, so a zero step must not reach it.
    if (!(sdt > 0) || unarmed) return;
    const float yOffset = WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg.y : 0;
    // The angle form takes the short way round, so 359 to 1 moves 2 degrees. The velocities are
    // kept between frames; resetting them would make the motion jerk.
    gunAngles.x = engine::mathf::smoothDampAngle(gunAngles.x, gunAnglesTarget.x, gunAngleVel.x,
                                                 kGunAngleSmooth, engine::mathf::kInfinity, sdt);
    gunAngles.y =
        engine::mathf::smoothDampAngle(gunAngles.y, gunAnglesTarget.y + yOffset, gunAngleVel.y,
                                       kGunAngleSmooth, engine::mathf::kInfinity, sdt);
    gunAngles.z = engine::mathf::smoothDampAngle(gunAngles.z, gunAnglesTarget.z, gunAngleVel.z,
                                                 kGunAngleSmooth, engine::mathf::kInfinity, sdt);
    transform().setLocalEulerAngles(gunAngles);
}

void WeaponBehavior::writeAmmoTexts() {
    for (AmmoText* a : {AmmoText1.get(), AmmoText2.get()}) {
        if (!a) continue;
        a->ammoGui = bulletsLeft;
        a->ammoGui2 = ammo;
        // Melee weapons and bare hands leave showMags as it was.
        if (!isMelee() && !unarmed) a->showMags = doReload;
    }
}

void WeaponBehavior::writeHud() {
    ButtonController* hud = ButtonController::Instance.get();
    if (!hud) return;
    // The slider shows all rounds, loaded and carried: 30 in the clip and 90 spare give 120,
    // matching the maxValue set at switch-in.
    if (engine::Slider* s = sliderOf(hud->AmmoObj)) s->setValue(float(bulletsLeft + ammo));
    writeText(hud->RemainingBullets, ammo);
    writeText(hud->CurrentBullets, bulletsLeft);
}

// Runs after update(), so the HUD shows the counts left by this frame's shots and reloads.
void WeaponBehavior::lateUpdate() {
    if (!FPSPlayerComponent || !mainCamTransform) return;
    writeHud();
    roll();
}

void WeaponBehavior::roll() {
    const engine::Time& t = engine::Component::time();
    const float sdt = t.smoothDeltaTime();
    if (!(t.timeScale() > 0 && t.deltaTime() > 0 && sdt > 0) || !weaponMesh) return;
    const bool backstab = FPSPlayerComponent->canBackstab;
    // Within one firing interval of a shot the extra roll aims for zero, even while blocking or in
    // reach of a backstab.
    if (now() - shootStartTime < fireRate)
        weapRollAmt = 0;
    else if (zoomIsBlock && zoomed())
        weapRollAmt = backstab ? backstabRoll : blockRoll;
    else
        weapRollAmt = backstab ? backstabRoll : 0;
    weapRollAmtSmoothed = engine::mathf::smoothDampAngle(
        weapRollAmtSmoothed, weapRollAmt, rollAngleVel, kRollSmooth, engine::mathf::kInfinity, sdt);
    const float inputX = FPSWalkerComponent ? FPSWalkerComponent->inputX : 0;
    strafeSmoothed = engine::mathf::lerp(strafeSmoothed, inputX, sdt * kStrafeRollRate);

    const float side = IronsightsComponent ? IronsightsComponent->side : 0;
    const float bobZ = IronsightsComponent ? IronsightsComponent->weapAngleBobAmt.z : 0;
    const float animZ = CamAndWeapAnimsComponent ? CamAndWeapAnimsComponent->weapAngleAnim.z : 0;
    const float pivotZ = WeaponPivotComponent ? WeaponPivotComponent->animOffsetTarg.z : 0;
    engine::Transform& mesh = weaponMesh->transform();
    rollRot = initialRollAngle + weapRollAmtSmoothed + side * rollSwayAmt + pivotZ -
              strafeSmoothed * strafeRoll - animZ * bobZ;
    // Only the difference from the mesh's present roll is applied, so repeated frames do not add
    // up. From 350 to 10 degrees this is 20, not -340.
    rollNeutralAngle = engine::mathf::deltaAngle(engine::eulerRoll(mesh.localRotation()), rollRot);

    // Turning about the muzzle also shifts the mesh, so while zoomed its position is drawn back to
    // the rest position.
    if (zoomed() && !zoomIsBlock) {
        const engine::Vec3 p = mesh.localPosition();
        const engine::Vec3 d = weaponMeshInitalPos - p;
        const float step = sdt * kZoomMeshReturn;
        const float len = d.length();
        // Never overshoots: 0.05 away with a step of 0.02 moves 40 percent of the way, and a
        // remainder within the step lands exactly. The zero test keeps the division valid.
        mesh.setLocalPosition(len <= step || len == 0 ? weaponMeshInitalPos : p + d * (step / len));
    }
    // The pivot is the muzzle, or the shot origin without one, so that point stays put while the
    // weapon rolls. With neither, no roll is applied.
    engine::GameObject* about = muzzleFlash ? muzzleFlash.get() : shotOrigin.get();
    if (about) mesh.rotateAround(about->transform().position(), mesh.forward(), rollNeutralAngle);
}

}  // namespace game
