// TurretFiring: what one hit does, row by row in the order the gun tests them, and the alert
// round the gun after it.
#include "combat/CombatNames.h"
#include "combat/RagdollEnable.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "combat/WeaponEffects.h"
#include "enemies/AIVehicle.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "enemies/Turret.h"
#include "enemies/VehicleControl.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "missions/EnemyCount1.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

using Kill = ReportSoldierKill;

namespace {

constexpr int kFullAlert = 100;  ///< alertLevel of a soldier the gun alerts

// Accepts null, so callers can pass a lookup's result directly, as when a second hit finds the
// Turret already gone.
void removeComponent(engine::Engine& e, engine::Component* c) {
    if (c) e.destroy(*c);
}

}  // namespace

// The rows form a short-circuit chain, so their order decides overlaps. A head bone may also carry
// the flesh tag; tested first, it kills outright instead of costing 50 health. A soldier already
// dead is refused by the soldier rows and falls through to the later ones.
void TurretFiring::Shoot(const TurretAimHit& hit) {
    const engine::Vec3 point = hit.point + Temp;
    engine::GameObject* obj = hit.gameObject.get();
    if (!obj) return;
    tankerModel(*obj);
    // The first row that applies resolves the hit.
    soldierRoot(*obj) || scientist(*obj) || explosiveProp(*obj) || headBone(*obj) || car(*obj) ||
        vehicleGunner(*obj) || turretGunner(*obj) || flesh(*obj) || alertSurface(*obj, point);
    // Runs after any hit on an object, even when no row applied, so shooting a plain wall still
    // alerts soldiers round the gun.
    alertAround(transform().position(), alertRange_, false);
}

// Not a row: it returns nothing and stops nothing, so the same object still goes through the chain
// afterwards. It looks for the ModelDestroy on the object itself, whereas explosiveProp() looks on
// the parent.
void TurretFiring::tankerModel(engine::GameObject& obj) {
    ModelDestroy* model = obj.getComponent<ModelDestroy>();
    if (!model || !model->Tanker) return;
    model->DestroyModel();
    // The mission's point chain moves on to the next point once the chain exists; for now the
    // next point is shown.
    if (engine::GameObject* next = PointCollision::NextObj.get()) next->setActive(true);
}

// Lets a hit on a body part reach the record further up the hierarchy. Null covers three cases
// alike: no record, DogAttacking set, or health at 0 or below.
CharacterStats* TurretFiring::livingRootOf(engine::GameObject& part) {
    CharacterStats* stats = part.getComponentInParent<CharacterStats>();
    return stats && !stats->DogAttacking && stats->health > 0 ? stats : nullptr;
}

void TurretFiring::sendAfterGun(CharacterStats& stats) {
    stats.alert = true;
    stats.alertLevel = kFullAlert;
    if (EnemyAI* ai = stats.getComponent<EnemyAI>()) {
        // The target is set before the state change, so the chase begins with the gun's own record
        // as its goal.
        ai->target = stats_;
        ai->AI_State_Chase();
    }
}

void TurretFiring::countSoldier(engine::GameObject& victim) {
    // Once per soldier: a soldier a head hit left at 0 health is not counted again by a blast.
    Kill::runStep(Kill::kCount, victim, Kill::Options{});
}

// Takes only hits on the object that holds the record itself; parts below it are left to
// headBone() and flesh(). From 100 health the first hit leaves 50 and the second 0, which runs the
// full kill report. A third is refused because health is no longer above 0.
bool TurretFiring::soldierRoot(engine::GameObject& obj) {
    CharacterStats* stats = obj.getComponent<CharacterStats>();
    if (!stats || stats->DogAttacking || stats->health <= 0) return false;
    stats->health -= kSoldierDamage;
    // Looked up once for both the kill report and the call to nearby soldiers; when it is null the
    // call is skipped.
    CharacterStats* allies = PlayerSide::rigOrCar(engine());
    if (stats->health <= 0) Kill::run(obj, Kill::mountedGun(stats_.get(), allies));
    if (auto* call = obj.getComponent<AlliesBehavior>(); call && allies)
        call->AlertEveryoneInsideRangeTowardsPlayer(kRootAlertRange, allies);
    sendAfterGun(*stats);
    return true;
}

// Matched by name alone. The capsule, the objective point and the animator are each optional, and
// the row claims the hit even if none is found.
bool TurretFiring::scientist(engine::GameObject& obj) {
    if (obj.name() != object::kScientist) return false;
    if (auto* capsule = obj.getComponent<engine::CapsuleCollider>()) {
        capsule->setEnabled(false);  // later rays of this frame pass it already
        engine().destroy(*capsule);
    }
    if (PointCollision* point = obj.getComponentInChildren<PointCollision>())
        point->BulletHitObjective();
    if (auto* animator = obj.getComponentInChildren<engine::Animator>())
        animator->play(anim::kDeathFromTheFront);
    return true;
}

// The blast goes off even without a model to destroy. It is centred on the prop's own position,
// not on the point the ray met, so the 40 units are measured from there.
bool TurretFiring::explosiveProp(engine::GameObject& obj) {
    if (obj.layer() != layer::kObjectiveModel) return false;
    ModelDestroy* model = obj.parent() ? obj.parent()->getComponent<ModelDestroy>() : nullptr;
    if (model) {
        model->DestroyModel();
    } else if (!warnedModel_) {
        log().warning(
            "TurretFiring: '{0}' is an objective model without a ModelDestroy on its "
            "parent; it only blasts",
            obj.name());
        warnedModel_ = true;
    }
    const engine::Vec3 centre = obj.transform().position();
    if (WeaponEffects* effects = WeaponEffects::Instance.get()) effects->ExplosionEffect(centre);
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return true;
    CharacterStats* rig = PlayerSide::rig(engine());
    for (engine::Collider* c : physics->overlapSphere(centre, kBlastRadius)) {
        engine::GameObject& victim = c->gameObject();
        // Layer and record are both tested on the collider's own object, so a body part without
        // its own record is passed over.
        if (victim.layer() != layer::kSoldier) continue;
        CharacterStats* stats = victim.getComponent<CharacterStats>();
        if (!stats) continue;
        if (auto* call = victim.getComponent<AlliesBehavior>(); call && rig)
            call->AlertEveryoneInsideRangeTowardsPlayer(alertRange_, rig);
        // Set without a check for life, so a soldier at 0 after a head hit goes to -1 here.
        // countSoldier() keeps such a soldier from being counted twice.
        stats->health = -1;  // it dies by its own death check
        countSoldier(victim);
    }
    return true;
}

// One hit kills whatever the health was. The objective step runs first, while the soldier still
// has health, and the count follows once it is 0.
bool TurretFiring::headBone(engine::GameObject& obj) {
    if (obj.name() != object::kHeadBone) return false;
    CharacterStats* stats = livingRootOf(obj);
    if (!stats) return false;
    engine::GameObject& victim = stats->gameObject();
    Kill::runStep(Kill::kObjectiveHit, victim, Kill::Options{});
    stats->health = 0;  // it dies by its own death check
    countSoldier(victim);
    return true;
}

bool TurretFiring::car(engine::GameObject& obj) {
    if (obj.layer() != layer::kCar) return false;
    CarHealth* health = obj.getComponent<CarHealth>();
    engine::Image* bar = health ? health->HealthBar.get() : nullptr;
    if (!bar) {
        log().warning("TurretFiring: the car '{0}' has no CarHealth bar; the hit does nothing",
                      obj.name());
        // The row still claims the hit, so later rows do not see the car; the alert round the gun
        // follows as usual.
        return true;
    }
    bar->fillAmount -= kCarWear;
    // Twenty-five steps of 0.04 leave a float crumb above 0: a full car takes 25 hits.
    if (bar->fillAmount < kCarWear * 1e-3f) bar->fillAmount = 0;
    // Below this line the car is a wreck; until then a hit costs only bar. After 24 hits from a
    // full bar about 0.04 is left, and the 25th goes on.
    if (bar->fillAmount > 0) return true;
    if (auto* body = obj.getComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    if (auto* drive = obj.getComponent<VehicleControl>()) {
        // The driving script is reached both through this reference and as a component of the car
        // below, as either may be absent.
        drive->setEnabled(false);
        if (drive->AIVScript) drive->AIVScript->setEnabled(false);
    }
    if (auto* driver = obj.getComponent<AIVehicle>()) driver->setEnabled(false);
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->Destroy1Effect();
    if (auto* wreck = obj.getComponent<DestroyTank>()) wreck->DestroyedTank();
    health->DeactiveCarObj();
    return true;
}

// The gun is on the direct parent here, one level nearer than in turretGunner(). A gunner whose
// record still has health does not get this far, since soldierRoot() claims it first.
bool TurretFiring::vehicleGunner(engine::GameObject& obj) {
    if (obj.layer() != layer::kVehicleGunner) return false;
    log().info(kDestroyParentLine);
    if (engine::GameObject* parent = obj.parent())
        removeComponent(engine(), parent->getComponent<Turret>());
    if (auto* ragdoll = obj.getComponent<RagdollEnable>()) ragdoll->EnableRagdoll();
    CharacterStats* stats = obj.getComponent<CharacterStats>();
    // EnemyNotDied gates the report, so a gunner already counted is not reported again while its
    // body waits out the 14 s.
    if (EnemyCount1::Instance && stats && stats->EnemyNotDied)
        Kill::run(obj, Kill::gunnerKill(true));
    engine().destroy(obj, kGunnerRemoveDelay);
    return true;
}

// The Turret sits two levels up, on the parent of the gunner's parent. This row reports no kill
// and touches no counter.
bool TurretFiring::turretGunner(engine::GameObject& obj) {
    if (obj.layer() != layer::kTurretGunner) return false;
    if (engine::GameObject* parent = obj.parent(); parent && parent->parent())
        removeComponent(engine(), parent->parent()->getComponent<Turret>());
    if (auto* ragdoll = obj.getComponent<RagdollEnable>()) ragdoll->EnableRagdoll();
    engine().destroy(obj, kGunnerRemoveDelay);
    return true;
}

// For tagged body parts whose record is on a carrier above. It takes 50 health like a root hit,
// but runs single report steps instead of the full kill report, and calls others over the
// mission's range, not the fixed 20 units.
bool TurretFiring::flesh(engine::GameObject& obj) {
    if (obj.tag() != tag::kFlesh) return false;
    CharacterStats* stats = livingRootOf(obj);
    if (!stats) return false;
    engine::GameObject& victim = stats->gameObject();
    Kill::runStep(Kill::kObjectiveHit, victim, Kill::Options{});
    stats->health -= kSoldierDamage;
    if (stats->health <= 0) countSoldier(victim);  // it dies by its own death check
    if (auto* call = victim.getComponent<AlliesBehavior>())
        if (CharacterStats* rig = PlayerSide::rig(engine()))
            call->AlertEveryoneInsideRangeTowardsPlayer(alertRange_, rig);
    sendAfterGun(*stats);
    return true;
}

// The log gives the surface object's position, while the alert is centred on the hit point with
// Temp added; on a long wall the two can lie far apart.
bool TurretFiring::alertSurface(engine::GameObject& obj, const engine::Vec3& point) {
    if (obj.layer() != layer::kAlertSurface) return false;
    const engine::Vec3 at = obj.transform().position();
    log().info("TurretFiring: alert surface hit at ({0}, {1}, {2})", at.x, at.y, at.z);
    alertAround(point, kSurfaceAlertRadius, true);
    return true;
}

// Works collider by collider. An object with both a record and an EnemyAI is treated as a soldier;
// only otherwise is it checked for a Turret.
void TurretFiring::alertAround(const engine::Vec3& centre, float radius, bool voice) {
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    for (engine::Collider* c : physics->overlapSphere(centre, radius)) {
        engine::GameObject& other = c->gameObject();
        CharacterStats* stats = other.getComponent<CharacterStats>();
        if (stats && other.getComponent<EnemyAI>()) {
            // A soldier already alert keeps its present target and state. After an alert surface
            // hit this also spares those just sent when the second pass round the gun meets them.
            if (stats->alert) continue;
            // Asked for again with each soldier newly alerted, not once per call.
            if (voice)
                if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get();
                    sfx && sfx->EnemySounds)
                    sfx->EnemyFireEffect();
            sendAfterGun(*stats);
        } else if (Turret* gun = other.getComponent<Turret>()) {
            gun->target = &gameObject();
        }
    }
}

}  // namespace game
