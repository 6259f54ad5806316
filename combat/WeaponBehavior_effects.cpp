// WeaponBehavior: what a shot shows (muzzle flash and light, muzzle and barrel smoke, tracers,
// the ejected shell) and what the held weapon shows every frame (the flash fading, shading
// under cover, the flashlight).
#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/ShellEjection.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponPivot.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace game {

namespace {

// Draws the visible side of a weapon. flashFade, shading and flashlight each advance their effect
// by one frame, while MuzzFlash, BarrelSmoke, EmitTracers and SpawnShell are routines that may
// pause over several frames. In third person the routines first wait for muzzActive. MuzzFlash
// lights the flash and its light, which flashFade then dims, and it starts BarrelSmoke under the
// barrelSmokeActive flag. Smoke and first-person tracers share smokePlace for their origin.
// References and poses are read after a pause, since the world may have changed by then.
constexpr float kFlashAlphaMin = 0.4f, kFlashAlphaMax = 0.5f;
constexpr float kShellSpin = 1000;      ///< rad/s an ejected shell may spin
constexpr float kTpShellBoost = 1.5f;   ///< third-person shells smaller than 3 fly farther
constexpr float kSmokeHoldBack = 0.1f;  ///< s after a shot the barrel smoke waits
constexpr float kTpLightBack = 1.2f, kTpLightUp = 0.5f, kTpLightRight = 0.5f;  ///< units

}  // namespace

// True while a third-person effect has to hold until muzzActive is set. A running reload ends the
// wait, so a routine can't hang on a flag while the weapon reloads. In first person it is false at
// once.
bool WeaponBehavior::effectsWait() const {
    const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
    return !muzzActive && thirdPerson() && !reloading;
}

// Uses rateOverTime as a count per call, rounded to a whole number, and not as a rate per second:
// a value of 1 gives one particle for each call. A caller that runs every frame therefore emits
// that many per frame.
void WeaponBehavior::emitRate(engine::ParticleSystem& p) const {
    p.emit(engine::mathf::roundToInt(p.rateOverTime));
}

// World origin of smoke and tracers. A third-person anchor wins and ignores all offsets; without a
// camera the weapon's own position is used. Otherwise x counts only with rightOffset, y with
// rightOffset or upAlways, and z is laid along weaponLookDirection, not along the camera. Aiming
// callers pass rightOffset false so the effect sits on the sight line.
engine::Vec3 WeaponBehavior::smokePlace(const engine::Vec3& offset, bool rightOffset,
                                        bool upAlways) const {
    if (thirdPerson() && thirdPersonSmokePos) return thirdPersonSmokePos->transform().position();
    const engine::Transform* cam = camera();
    if (!cam) return transform().position();
    engine::Vec3 p = cam->position();
    if (rightOffset) p = p + cam->right() * offset.x;
    if (rightOffset || upAlways) p = p + cam->up() * offset.y;
    return p + cam->forward() * smokeForward + weaponLookDirection * offset.z;
}

// ---------------------------------------------------------------------------------------------
// Per frame

void WeaponBehavior::flashFade() {
    const float dt = engine::Component::time().deltaTime();
    if (engine::Renderable* r = muzzleRendererComponent.get(); r && r->enabled()) {
        if (muzzleFlashColor.a > 0) {
            // Clamped at 0, so the check below hides the renderer in the same frame the alpha runs
            // out. At an alpha of 0.45 and a reduction of 4 per second, the flash is gone after
            // about 0.11 s.
            muzzleFlashColor.a = std::max(0.0f, muzzleFlashColor.a - muzzleFlashReduction * dt);
            r->material().setColor(engine::Material::kTintColor, muzzleFlashColor);
        }
        if (muzzleFlashColor.a <= 0) r->setEnabled(false);
    }
    engine::Light* light = muzzleLightComponent.get();
    if (!light) return;
    if (thirdPerson()) {
        light->setEnabled(false);
        light->intensity = 0;
    } else if (light->enabled() && now() - shootStartTime > muzzleLightDelay) {
        light->intensity -= muzzleLightReduction * dt;
        if (light->intensity <= 0) {
            light->intensity = 0;
            light->setEnabled(false);
        }
    }
}

void WeaponBehavior::shading() {
    const float sdt = engine::Component::time().smoothDeltaTime();
    // Kept to detect a frame without a change, so the materials are written only while the colour
    // moves.
    const engine::Color before = smoothedColor;
    if (shadeWeapon) {
        // The cast to the sun runs once per updateInterval; in between, shaded keeps its last
        // result. It also keeps its value in manualShadingMode, or when there is no sun object or
        // physics.
        if (now() - lastUpdate > updateInterval) {
            lastUpdate = now();
            const engine::Transform* cam = camera();
            litPos = cam->position() - cam->up() * 0.25f;
            auto* physics = engine().system<engine::PhysicsWorld>();
            if (!manualShadingMode && sunLightObj && physics)
                shaded = physics->linecast(litPos, sunLightObj->transform().position(), bulletMask)
                             .has_value();
        }
        if (shaded) {
            // Only red is compared, so red decides when darkening stops for the whole colour. Each
            // frame covers a share of the remaining gap: from 1 towards 0.5 with a share of 0.1,
            // red goes to 0.95, then 0.905.
            if (smoothedColor.r > shadeColor.r)
                smoothedColor = engine::Color::lerp(smoothedColor, shadeColor, sdt * kShadeRate);
        } else {
            smoothedColor =
                engine::Color::lerp(smoothedColor, engine::Color::white(), sdt * kShadeRate);
        }
    } else {
        smoothedColor =
            engine::Color::lerp(smoothedColor, engine::Color::white(), sdt * kShadeRate);
        // Cleared so that a weapon whose shading is switched off doesn't keep reporting cover.
        shaded = false;
    }
    if (smoothedColor == before) return;
    for (engine::Material* m : materialList)
        m->setColor(engine::Material::kColor, smoothedColor);
}

void WeaponBehavior::flashlight() {
    if (!useLight) return;
    if (spot && mainCamTransform) {
        engine::Transform& s = spot->transform();
        // First person and third-person aiming place the spot at the camera; otherwise it hangs
        // behind, above and to the right of the player object. The pose is set whether or not the
        // light is on.
        if (!thirdPerson() || zoomed()) {
            engine::Quat rot =
                lightBaseObj ? lightBaseObj->transform().rotation() : camera()->rotation();
            // Multiplied on the right, so the half turn is about the light's own up axis, for a
            // base object that faces backwards.
            if (flipLightFacing) rot = rot * engine::Quat::angleAxis(180, engine::Vec3::up());
            s.setPositionAndRotation(camera()->position(), rot);
        } else if (playerObj) {
            const engine::Transform& c = playerObj->transform();
            s.setPositionAndRotation(c.position() - c.forward() * kTpLightBack +
                                         c.up() * kTpLightUp + c.right() * kTpLightRight,
                                     c.rotation());
        }
    }
    if (!InputComponent) return;
    if (InputComponent->flashlightPress || (useZoomSwitch && InputComponent->zoomPress)) {
        playOther(noammoSnd);
        // The cone, spot and point all take their state from lightOn instead of flipping their
        // own, so they can't drift apart. Each part is optional.
        lightOn = !lightOn;
        if (lightConeMesh) lightConeMesh->setEnabled(lightOn);
        if (spot) spot->setEnabled(lightOn);
        if (point) point->setEnabled(lightOn);
    }
}

// ---------------------------------------------------------------------------------------------
// Sequences of a shot

engine::Routine WeaponBehavior::MuzzFlash() {
    // Without a flash object the routine ends here, which also leaves out the light, the muzzle
    // smoke and the start of the barrel smoke.
    if (!muzzleFlash) co_return;
    while (effectsWait())
        co_await engine::NextFrame{};
    // Read after the wait, so it reflects the moment the flash shows. Holding breath suppresses
    // light and muzzle smoke, but the flash is still drawn, tinted with the water colour.
    const bool underwater = FPSWalkerComponent && FPSWalkerComponent->holdingBreath;
    if (!underwater) {
        if (engine::Light* light = muzzleLightComponent.get(); light && !thirdPerson()) {
            light->setEnabled(true);
            light->intensity = kMuzzleLight;
        }
        if (engine::ParticleSystem* smoke = muzzleSmokeComponent.get(); smoke && useMuzzleSmoke) {
            muzzleSmokeColor.a = muzzleSmokeAlpha;
            smoke->material().setColor(engine::Material::kTintColor, muzzleSmokeColor);
            smoke->transform().setPosition(smokePlace(muzzleSmokeOffset, !zoomed(), false));
            emitRate(*smoke);
        }
    }
    if (barrelSmokeParticles && useBarrelSmoke && bulletsJustFired >= barrelSmokeShots &&
        !barrelSmokeActive) {
        // Set before the routine starts, so further shots don't start a second one while the first
        // runs. BarrelSmoke clears it when it ends.
        barrelSmokeActive = true;
        startRoutine(method::kBarrelSmoke);
    }
    engine::Color c = engine::Color::white();
    if (underwater && PlayerWeaponsComponent) {
        const engine::Color& w = PlayerWeaponsComponent->waterMuzzleFlashColor;
        c = {w.r, w.g, w.b, 1};
    }
    // Replaces the alpha of either colour above. This is the start value flashFade counts down
    // from.
    c.a = random().range(kFlashAlphaMin, kFlashAlphaMax);
    muzzleFlashColor = c;
    if (engine::Renderable* r = muzzleRendererComponent.get()) {
        r->material().setColor(engine::Material::kTintColor, muzzleFlashColor);
        r->setEnabled(true);
    }
    const float angle = random().range(0.0f, 360.0f);
    if (!thirdPerson()) {
        muzzleFlash->transform().setLocalRotation(
            engine::Quat::angleAxis(angle, engine::Vec3::forward()));
    } else if (TPmuzzleRenderer) {
        engine::Transform& t = TPmuzzleRenderer->transform();
        // The roll is added to the current rotation, which keeps the renderer's facing; the
        // first-person branch replaces the local rotation outright.
        t.setLocalRotation(t.localRotation() *
                           engine::Quat::angleAxis(angle, engine::Vec3::forward()));
    }
}

engine::Routine WeaponBehavior::BarrelSmoke() {
    while (!muzzActive && thirdPerson())
        co_await engine::NextFrame{};
    // Taken before the wait, so barrelSmokeDuration includes kBarrelSmokeWait. A duration no
    // longer than the wait emits nothing.
    barrelSmokeTime = now();
    co_await engine::WaitSeconds{kBarrelSmokeWait};
    engine::ParticleSystem* smoke = barrelSmokeParticles.get();
    while (smoke && now() - barrelSmokeTime < barrelSmokeDuration) {
        const bool meleeRuns = now() - lastMeleeTime < meleeAttackTime;
        const bool sprinting = FPSWalkerComponent && FPSWalkerComponent->sprintActive;
        const bool throwing = PlayerWeaponsComponent && PlayerWeaponsComponent->offhandThrowActive;
        if (meleeRuns || sprinting || throwing) break;
        const bool reloading = IronsightsComponent && IronsightsComponent->reloading;
        const bool held = InputComponent && InputComponent->fireHold;
        // Rapid fire holds the smoke back: with the trigger held and 0.097 s between shots, the
        // last shot is always under 0.1 s old, so puffs begin once the trigger is released or a
        // reload starts. The loop keeps running meanwhile and its duration keeps counting.
        if (!(held && !reloading && now() - shootStartTime < kSmokeHoldBack)) {
            const bool dzZoom = WeaponPivotComponent && WeaponPivotComponent->deadzoneZooming;
            smoke->transform().setPosition(
                smokePlace(barrelSmokeOffset, !zoomed() || dzZoom, false));
            // Frames still pass while the clock is stopped; without this check puffs would pile up
            // at one spot.
            if (engine::Component::time().timeScale() > 0) emitRate(*smoke);
        }
        co_await engine::NextFrame{};
        // Fetched again after the pause, because the particle system may have been destroyed in
        // between; null ends the loop.
        smoke = barrelSmokeParticles.get();
    }
    // Reached from every exit of the loop, including a missing particle system. Otherwise no later
    // shot could start the smoke again.
    barrelSmokeActive = false;
}

// The direction is taken by value because the routine outlives the call; a reference could dangle
// after the first pause.
engine::Routine WeaponBehavior::EmitTracers(engine::Vec3 tracerDirection) {
    while (effectsWait())
        co_await engine::NextFrame{};
    WeaponEffects* fx =
        WeaponEffectsComponent ? WeaponEffectsComponent.get() : WeaponEffects::Instance.get().get();
    if (!fx) co_return;
    if (!thirdPerson()) {
        // Unlike the smoke, tracers keep their vertical offset while aiming and lose only the
        // sideways one.
        tracerOrigin = smokePlace(tracerOffset, !zoomed(), true);
        fx->BulletTracers(weaponLookDirection + tracerDirection, tracerOrigin, tracerDist,
                          tracerSwimDist, true);
    } else {
        const engine::Vec3 origin =
            thirdPersonSmokePos ? thirdPersonSmokePos->transform().position() : tracerOrigin;
        fx->BulletTracers(lookDirection + tracerDirection, origin, tracerDistTp, 0, true);
    }
}

engine::Routine WeaponBehavior::SpawnShell() {
    while (effectsWait())
        co_await engine::NextFrame{};
    // The zoom and view checks come after this delay, so the ejection point fits the view at the
    // moment the shell appears.
    if (shellEjectDelay > 0) co_await engine::WaitSeconds{shellEjectDelay};
    const bool dzZoom = WeaponPivotComponent && WeaponPivotComponent->deadzoneZooming;
    if (thirdPerson())
        shellEjectPos = shellEjectPositionTP;
    else if (shellEjectPositionZoom && zoomed() && !dzZoom)
        shellEjectPos = shellEjectPositionZoom;
    else
        shellEjectPos = shellEjectPosition;
    YoltObjectPool* pool = YoltObjectPool::instance.get().get();
    if (!shellEjectPos || !pool) co_return;
    const engine::Transform& at = shellEjectPos->transform();
    engine::GameObject* obj = pool->SpawnPooledObj(shellRBPoolIndex, at.position(), at.rotation());
    if (!obj) co_return;  // the pool logged it
    shell = obj;
    auto* rb = obj->getComponent<engine::Rigidbody>();
    ShellEjection* se = obj->getComponent<ShellEjection>();
    if (se) {
        // A pooled shell may be taken again while routines of its previous use still run; they
        // would act on the new flight.
        se->stopAllRoutines();
        se->playerObj = playerObj;
        se->dzAiming = MouseLookComponent && MouseLookComponent->dzAiming;
        se->PlayerRigidbodyComponent =
            playerObj ? playerObj->getComponent<engine::Rigidbody>() : nullptr;
        se->WeaponBehaviorComponent = this;
        se->RigidbodyComponent = rb;
        se->FPSPlayerComponent = FPSPlayerComponent;
        se->gunObj = &gameObject();
        se->RBPoolIndex = shellRBPoolIndex;
    }
    // The shell moves with the weapon view until it leaves it.
    obj->setActive(false);
    // The holder comes from the normal ejection point even when the zoom or third-person point was
    // used. Without that point the shell gets no parent.
    engine::Transform* holder =
        shellEjectPosition ? shellEjectPosition->transform().parent() : nullptr;
    obj->setParent(holder ? &holder->gameObject() : nullptr);
    obj->setActive(true);
    if (rb) {
        // A reused body still carries the motion of its last flight, which would add to the new
        // impulse.
        rb->setVelocity({});
        rb->setAngularVelocity({});
        rb->setMaxAngularVelocity(kShellSpin);
    }
    // Each axis is scaled on its own so no two shells fly alike: a shellUp of 2 gives between 1.2
    // and 2.2.
    shellEjectDirection = {shellSide * random().range(0.7f, 1.1f),
                           shellUp * random().range(0.6f, 1.1f),
                           shellForward * random().range(0.4f, 0.6f)};
    // Third person throws along the axes of the ejection point, first person along those of the
    // weapon.
    const engine::Transform& frame = thirdPerson() ? at : transform();
    engine::Vec3 impulse = frame.transformDirection(shellEjectDirection) * shellForce;
    if (thirdPerson() && shellScale.x < 3) impulse = impulse * kTpShellBoost;
    if (rb) rb->addForce(impulse, engine::ForceMode::Impulse);
    // Comes last, when the references, parent and impulse are in place.
    if (se) se->InitializeShell();
}

}  // namespace game
