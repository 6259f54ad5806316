/*
 * Carries one rocket from launch to removal: onEnable restores the per-flight state and starts the
 * expiry timer, update pushes it forward, and the first contact sets off the burst. A struck car
 * goes to directCarHit and anything else to sweep; both paths then join in ProjectileBlast::run
 * and the explosion copy. Contact and timeout alike end in remove, which tries the object pool
 * before destroying. Since a pooled rocket flies again, exploded_ and Once must be reset at each
 * launch.
 */
#include "combat/rocket.h"

#include <algorithm>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/RagdollEnable.h"
#include "combat/YoltObjectPool.h"
#include "combat/bulletRotation.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CarHealth.h"
#include "enemies/ReportSoldierKill.h"
#include "enemies/Turret.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

/// A vehicle's body under its root: the second child of its first child.
constexpr size_t kBodyHolder = 0, kBody = 1;

}  // namespace

void rocket::reflect(engine::Reflector<rocket>& r) {
    r.field("explosionDamageAmt", &rocket::explosionDamageAmt)
        .field("radius", &rocket::radius)
        .field("Once", &rocket::Once);
}

void rocket::awake() {
    body_ = getComponent<engine::Rigidbody>();
    // Saved before a flight can spend it: sweep clears Once, and onEnable copies this value back
    // so that a reused rocket can wear a car again.
    designOnce_ = Once;
}

void rocket::onEnable() {
    exploded_ = false;
    Once = designOnce_;
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->Destroy2Effect();
    startRoutine(expiry());
    chooseModel();
}

// Ends a flight that met nothing: after waitTime, 5 s by default, the rocket leaves through remove
// without a blast.
engine::Routine rocket::expiry() {
    co_await engine::WaitSeconds{waitTime};
    remove();
}

// Without both the bullet and the inventory the models stay as they were. With firstWeapon 27
// model 1 shows and the bullet keeps its own object; with 12 model 2 shows and is also handed to
// the bullet.
void rocket::chooseModel() {
    PlayerWeapons* inv = PlayerWeapons::Instance.get();
    if (!bulletRotation::insctance || !inv) return;
    const bool first = inv->firstWeapon == kRocket1Weapon;
    if (!first) bulletRotation::insctance->bullet = Rocket2Model;
    if (Rocket1Model) Rocket1Model->setActive(first);
    if (Rocket2Model) Rocket2Model->setActive(!first);
}

void rocket::update() {
    if (engine::Rigidbody* b = body_.get()) {
        b->addRelativeForce({0, 0, speed});
    } else if (!warnedBody_) {
        warnedBody_ = true;
        log().warning("rocket '{0}': no rigid body; it does not fly", gameObject().path());
    }
}

engine::GameObject* rocket::carStruck(const engine::Collision& c) {
    for (engine::GameObject* g : {c.collider ? &c.collider->gameObject() : nullptr, c.gameObject})
        if (g && (g->getComponent<AIVehicle>() || g->getComponent<CarEngine>())) return g;
    return nullptr;
}

void rocket::onCollisionEnter(const engine::Collision& collision) {
    if (exploded_) return;  // the first contact only; the rest of its step's contacts pass
    exploded_ = true;
    if (bulletRotation* bullet = bulletRotation::insctance.get()) {
        bullet->RockeDisableActionCam();
        if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->Destroy1Effect();
    }
    const engine::Vec3 at = transform().position();
    if (engine::GameObject* car = carStruck(collision)) {
        directCarHit(*car);
    } else {
        if (GroundDestroyedEffect)
            engine().destroy(
                engine().instantiate(*GroundDestroyedEffect, at, engine::Quat::identity()),
                kGroundEffectLife);
        sweep();
    }
    // Reached from both branches, so a direct car hit still harms what stands around it.
    const ProjectileBlast::Result r = ProjectileBlast::run(*this,
                                                           {.kind = ProjectileBlast::Kind::Rocket,
                                                            .explosionDamage = explosionDamage,
                                                            .radius = radius,
                                                            .blastMask = blastMask,
                                                            .obstructionMask = obstructionMask},
                                                           warnedBlast_);
    hitCollider = r.hitCollider;
    explosionDamageAmt = r.explosionDamageAmt;
    if (explosion)
        engine().destroy(engine().instantiate(*explosion, at, engine::Quat::identity()),
                         kExplosionLife);
    remove();
}

// Takes child 0 of the struck object, then child 1 of that, checking each link for null. A wear of
// 1.2 exceeds a whole bar, so even a full car drops to 0. Without a CarHealth there is no wear,
// and the caller still goes on to the blast.
void rocket::directCarHit(engine::GameObject& car) {
    engine::GameObject* holder = car.child(kBodyHolder);
    engine::GameObject* body = holder ? holder->child(kBody) : nullptr;
    CarHealth* health = body ? body->getComponent<CarHealth>() : nullptr;
    if (!health) {
        if (warnedCar_) return;
        warnedCar_ = true;
        log().warning(
            "rocket: car '{0}' has no CarHealth on the second child of its first child; the "
            "direct hit wears nothing",
            car.path());
        return;
    }
    ProjectileBlast::wearCar(*health, kDirectCarWear);
}

void rocket::sweep() {
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    std::vector<const engine::GameObject*> gunners;
    for (engine::Collider* c : physics->overlapSphere(transform().position(), kSweepReach)) {
        engine::GameObject& g = c->gameObject();
        // The car worn is the first in the order overlapSphere returns, not the nearest. With two
        // full cars in reach, one drops by 0.2 and the other keeps its bar.
        if (CarHealth* car = g.getComponent<CarHealth>(); car && Once) {
            Once = false;
            ProjectileBlast::wearCar(*car, kSweepCarWear);
        } else if (g.layer() == layer::kVehicleGunner && g.parent() &&
                   std::find(gunners.begin(), gunners.end(), &g) == gunners.end()) {
            gunners.push_back(&g);  // a gunner of several colliders is taken out once
            gunner(g);
        }
    }
}

// Relies on sweep having checked that g has a parent. The Turret is looked for on the parent of a
// gunner named kCarMachineGunner, and on the grandparent of any other.
void rocket::gunner(engine::GameObject& g) {
    engine::GameObject* parent = g.parent();
    if (g.name() == object::kCarMachineGunner) {
        if (Turret* t = parent->getComponent<Turret>()) ProjectileBlast::removeTurret(*t);
    } else if (engine::GameObject* grand = parent->parent()) {
        if (Turret* t = grand->getComponent<Turret>()) engine().destroy(*t);
    }
    if (auto* ragdoll = g.getComponent<RagdollEnable>()) ragdoll->EnableRagdoll();
    ReportSoldierKill::runStep(ReportSoldierKill::kCount, g, ReportSoldierKill::gunnerKill(true));
    engine().destroy(g, kGunnerRemoveDelay);
}

// Index 0 skips the pool. A lent rocket is destroyed only when there is no pool or
// RecyclePooledObj returns false.
void rocket::remove() {
    if (objectPoolIndex != 0)
        if (YoltObjectPool* pool = YoltObjectPool::instance.get())
            if (pool->RecyclePooledObj(objectPoolIndex, &gameObject())) return;
    engine().destroy(gameObject());
}

}  // namespace game
