/*
 * Turns a held trigger into timed shots and hands each one on to be resolved. On each frame
 * update() weighs the static trigger flag, the heat bar's charge and the timer, and then waits,
 * fires or idles. A shot drains the bar first; Fire() then throws a casing, plays the flashes and
 * passes TurretRotation's static hit2 to Shoot(). start() has to run before that, since it caches
 * the rotation, the gun's record and the recoil animator and picks the alert range.
 */
#include "combat/TurretFiring.h"

#include <algorithm>
#include <iterator>

#include "combat/CoolDownImageMachineGun.h"
#include "combat/FireMachineGun.h"
#include "combat/TurretRotation.h"
#include "enemies/CharacterStats.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<TurretFiring>> TurretFiring::Instance;

void TurretFiring::reflect(engine::Reflector<TurretFiring>& r) {
    r.field("fireRate", &TurretFiring::fireRate).field("timer", &TurretFiring::timer);
}

void TurretFiring::start() {
    Instance = this;
    cooldown_ = cooldownCounter;
    // throwCasing() takes an inactive casing as free, so the pool begins switched off. A list
    // shorter than ten is used as far as it goes.
    for (size_t i = 0; i < std::min(kCasings, BulletCasing.size()); ++i)
        if (BulletCasing[i]) BulletCasing[i]->setActive(false);
    rotation_ = getComponent<TurretRotation>();
    stats_ = getComponent<CharacterStats>();
    if (RecoilAnimationObj) recoil_ = RecoilAnimationObj->getComponent<engine::Animator>();
    if (!rotation_)
        log().warning("TurretFiring: '{0}' has no TurretRotation; its shots find nothing",
                      gameObject().name());
    // Read once, so a mission selected later leaves the range as it is. Mission 5 is listed and
    // gets 20 units; mission 7 is not and gets 28.
    const int mission = prefs().getInt(pref::kLevelSelected);
    const bool narrow = std::find(std::begin(kNarrowAlertMissions), std::end(kNarrowAlertMissions),
                                  mission) != std::end(kNarrowAlertMissions);
    alertRange_ = narrow ? kNarrowAlertRange : kWideAlertRange;
}

void TurretFiring::update() {
    const float dt = time().deltaTime();
    CoolDownImageMachineGun* bar = CoolDownImageMachineGun::Instance.get();
    if (FireMachineGun::Fire && !bar && !warnedBar_) {
        log().warning("TurretFiring: no heat bar in the scene; the gun does not fire");
        warnedBar_ = true;
    }
    if (FireMachineGun::Fire && bar && bar->charge() > 0) {
        // The shot's own frame counts nothing down: with fireRate 0.1 and frames of 0.05 s, two
        // frames wait and the third fires. The bar gets nothing back while waiting.
        if (timer > 0) {
            timer -= dt;
            return;
        }
        if (GunSound) GunSound->play();
        if (recoil_) recoil_->play(kRecoilState);
        bar->UnFillImage();
        Fire();
        timer = fireRate;
        return;
    }
    // Also reached with the trigger held and the bar empty, which is how an overheated gun regains
    // charge.
    if (recoil_) recoil_->play(kIdleState);
    if (bar) bar->FillImage();
    timer = timer > 0 ? timer - dt : 0;
}

void TurretFiring::Fire() {
    throwCasing();
    for (const auto& flash : muzzle)
        if (flash) flash->play();
    if (rotation_) {
        Shoot(TurretRotation::hit2);
    } else if (!warnedRotation_) {
        log().warning("TurretFiring: '{0}' fired without an aim", gameObject().name());
        warnedRotation_ = true;
    }
    OnlyOnceEmptyGunClip = true;
}

void TurretFiring::throwCasing() {
    const size_t used = std::min(kCasings, BulletCasing.size());
    engine::GameObject* casing = nullptr;
    for (size_t i = 0; i < used && !casing; ++i)
        if (BulletCasing[i] && !BulletCasing[i]->activeInHierarchy())
            casing = BulletCasing[i].get();
    if (!casing) return;  // all in flight: this shot throws none
    casing->setActive(true);
    if (caseSpawn)
        casing->transform().setPositionAndRotation(caseSpawn->transform().position(),
                                                   caseSpawn->transform().rotation());
    auto* body = casing->getComponent<engine::Rigidbody>();
    if (!body) return;
    // One draw sets both the push and the spin.
    const float s = kCasingForces[random().range(0, int(std::size(kCasingForces)))];
    const engine::Transform* barrels = rotation_ && rotation_->turretBarrels
                                           ? &rotation_->turretBarrels->transform()
                                           : &transform();
    body->addForce(barrels->right().normalized() * s, engine::ForceMode::Impulse);
    body->addRelativeTorque(engine::Vec3::right() * s, engine::ForceMode::Impulse);
}

}  // namespace game
