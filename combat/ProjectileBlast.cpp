/*
 * Applies one projectile burst to the objects around it. The static run checks the settings and
 * hands over to a short-lived Blast, which collects colliders in the radius, drops repeats and
 * covered objects, and works out a damage that falls with distance. Each object is then treated by
 * its layer: props, player, NPCs, soldiers, tank hit boxes or vehicle gunners. Slugs additionally
 * wear cars, alert allies and push bodies. Lists kept for the length of the burst stop one object
 * or vehicle from being handled twice.
 */
#include "combat/ProjectileBlast.h"

#include <algorithm>
#include <vector>

#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/MineExplosion.h"
#include "combat/PropDamage.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyHealth.h"
#include "enemies/ReportSoldierKill.h"
#include "enemies/Turret.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "missions/PointCollision.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

namespace {

using Kill = ReportSoldierKill;
using Kind = ProjectileBlast::Kind;

// Null when there is no player or it has no stats; the pointer is passed on to the alerts and kill
// options as it is.
CharacterStats* playerStats() {
    FPSPlayer* p = FPSPlayer::Instance.get();
    return p ? p->gameObject().getComponent<CharacterStats>() : nullptr;
}

// Climbs the parents starting with the object itself, so the root counts as within itself; null
// gives false.
bool within(const engine::GameObject* g, const engine::GameObject& root) {
    for (; g; g = g->parent())
        if (g == &root) return true;
    return false;
}

template <class T>
bool listed(const std::vector<const T*>& list, const T* entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
}

// Holds the state of a single burst. It keeps references to the projectile and settings, so it
// must not outlive the call that makes it.
class Blast {
public:
    Blast(engine::Component& self, const ProjectileBlast::Settings& s,
          engine::PhysicsWorld& physics)
        : self_(self),
          s_(s),
          physics_(physics),
          centre_(self.transform().position()),
          player_(playerStats()) {}

    ProjectileBlast::Result run() {
        for (engine::Collider* c : physics_.overlapSphere(centre_, s_.radius, s_.blastMask,
                                                          engine::QueryTriggers::Ignore)) {
            engine::GameObject& obj = c->gameObject();
            // An object of several colliders takes the blast once.
            if (within(&obj, self_.gameObject()) || listed(done_, &obj)) continue;
            // Recorded before the cover test, so a covered object is not tested again through its
            // other colliders.
            done_.push_back(&obj);
            if (covered(obj)) continue;
            take(obj);
        }
        return out_;
    }

private:
    /// Something on the obstruction layers lies between the object and the burst (the
    /// projectile itself does not count).
    bool covered(const engine::GameObject& obj) const {
        const auto hit = physics_.linecast(obj.transform().position(), centre_, s_.obstructionMask,
                                           engine::QueryTriggers::Ignore);
        return hit && !within(hit->gameObject, self_.gameObject());
    }

    void take(engine::GameObject& obj) {
        // Overwritten for each object taken, so the result describes the last one; only the
        // damaged count adds up.
        out_.hitCollider = obj.getComponent<engine::Collider>();
        const float d = engine::Vec3::distance(centre_, obj.transform().position());
        // Falls linearly to zero at the radius: damage 100, radius 10 and distance 4 give 60. The
        // distance runs to the object's position, not its surface, so a large object can touch the
        // sphere and still get 0, which the clamp ensures.
        const float a = s_.explosionDamage * std::clamp(1 - d / s_.radius, 0.f, 1.f);
        out_.explosionDamageAmt = a;
        const bool slug = s_.kind == Kind::Slug;
        if (a >= ProjectileBlast::kMinDamage) {
            ++out_.damaged;
            if (slug)
                if (CarHealth* car = obj.getComponent<CarHealth>())
                    ProjectileBlast::wearCar(*car, ProjectileBlast::kSlugCarWear);
            byLayer(obj, a);
            if (slug)
                if (auto* allies = obj.getComponent<AlliesBehavior>())
                    allies->AlertEveryoneInsideRangeTowardsPlayer(ProjectileBlast::kAlertRange,
                                                                  player_);
        }
        // Outside the damage test: a slug also pushes objects too far out to be hurt.
        if (slug && props::blastPush(obj, s_.blastForce, centre_, s_.radius))
            out_.hitRigidbody = obj.getComponent<engine::Rigidbody>();
    }

    void byLayer(engine::GameObject& obj, float a) {
        switch (obj.layer()) {
            case layer::kProp:
                // A gun is wrecked first and then still goes through the ordinary prop damage.
                if (obj.tag() == tag::kFlak88) gun(obj);
                prop(obj, a);
                break;
            case layer::kPlayer:
                props::blastPlayer(obj, a);
                break;
            case layer::kNpc:
                // The same record goes along to each NPC call of this burst.
                props::blastNpc(obj, a, self_.transform(), npcs_);
                break;
            case layer::kSoldier:
                soldier(obj, a);
                break;
            case layer::kTankHitBox:
                tank(obj);
                break;
            case layer::kVehicleGunner:
                // Needs a slug, the gunner's name and a parent with a turret; otherwise nothing
                // happens on this layer.
                if (s_.kind == Kind::Slug && obj.name() == object::kCarMachineGunner)
                    if (engine::GameObject* car = obj.parent())
                        if (Turret* t = car->getComponent<Turret>())
                            ProjectileBlast::removeTurret(*t);
                break;
            default:
                break;
        }
    }

    // Only the first component found takes the damage, in this order, even if the object has
    // several.
    static void prop(engine::GameObject& obj, float a) {
        if (auto* b = obj.getComponent<BreakableObject>())
            b->ApplyDamage(a);
        else if (auto* e = obj.getComponent<ExplosiveObject>())
            e->ApplyDamage(a);
        else if (auto* m = obj.getComponent<MineExplosion>())
            m->ApplyDamage(a);
        else if (auto* f = obj.getComponent<AppleFall>())
            f->ApplyDamage(a);
    }

    /// True the first time this blast, or any before it, reaches the gun or tank `vehicle`:
    /// its wreck says whether it is already destroyed.
    bool firstWreck(const engine::GameObject& vehicle) {
        // The list covers several hit boxes of one vehicle within this burst, the wreck's own
        // state covers earlier bursts. A vehicle without a wreck component is guarded by the list
        // alone.
        if (listed(wrecks_, &vehicle)) return false;
        wrecks_.push_back(&vehicle);
        const DestroyTank* wreck = vehicle.getComponent<DestroyTank>();
        return !wreck || !wreck->destroyed();
    }

    /// An anti-aircraft gun: counted and wrecked once, its turret gone, the soldiers near it
    /// alerted.
    void gun(engine::GameObject& obj) {
        if (!firstWreck(obj)) return;
        Kill::runStep(Kill::kCount, obj, Kill::gunnerKill(false));
        if (auto* wreck = obj.getComponent<DestroyTank>()) wreck->DestroyedTank();
        // Removes the turret component only; its object stays.
        if (Turret* t = obj.getComponentInChildren<Turret>()) self_.engine().destroy(*t);
        if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->RPGBlastEffect();
        // A soldier with several colliders raises the alert once.
        std::vector<const engine::GameObject*> alerted;
        for (engine::Collider* c :
             physics_.overlapSphere(centre_, ProjectileBlast::kGunAlertReach, 1u << layer::kSoldier,
                                    engine::QueryTriggers::Ignore)) {
            engine::GameObject& g = c->gameObject();
            if (listed(alerted, &g) || !g.getComponent<CharacterStats>()) continue;
            alerted.push_back(&g);
            if (auto* allies = g.getComponent<AlliesBehavior>())
                allies->AlertEveryoneInsideRangeTowardsPlayer(ProjectileBlast::kGunAlertRange,
                                                              player_);
        }
    }

    /// A tank's hit box: the tank on its parent emptied, counted, wrecked and removed, once.
    void tank(engine::GameObject& box) {
        engine::GameObject* t = box.parent();
        if (!t || !firstWreck(*t)) return;
        if (auto* health = t->getComponent<EnemyHealth>(); health && health->HealthBar)
            health->HealthBar->fillAmount = 0;
        // A tank counts twice, once as a gunner kill and once as a tank kill.
        Kill::runStep(Kill::kCount, *t, Kill::gunnerKill(false));
        Kill::runStep(Kill::kCount, *t, Kill::tankKill());
        if (auto* wreck = t->getComponent<DestroyTank>()) wreck->DestroyedTank();
        // Comes last, as the steps above still use the tank.
        self_.engine().destroy(*t);
    }

    void soldier(engine::GameObject& obj, float a) {
        if (obj.name() == object::kScientist) return scientist(obj);
        CharacterStats* stats = obj.getComponent<CharacterStats>();
        if (!stats) return;
        Kill::Options kill = Kill::blast(player_);
        // The objective hit and the alert run on every hit, before the health is lowered; the rest
        // of the sequence waits until health reaches 0 or less.
        Kill::runStep(Kill::kObjectiveHit, obj, kill);
        Kill::runStep(Kill::kAlert, obj, kill);  // the allies only, dead or alive
        stats->health -= a;
        if (stats->health > 0) return;
        // The pickup shows once the death sequence has run, then the colliders change.
        kill.steps &= ~Kill::steps({Kill::kShowPickup, Kill::kSwapColliders});
        // Runs the death sequence with the two masked steps left out; they follow one by one below
        // to fix their order.
        Kill::run(obj, kill);
        Kill::runStep(Kill::kShowPickup, obj, kill);
        Kill::runStep(Kill::kSwapColliders, obj, kill);
    }

    void scientist(engine::GameObject& obj) {
        if (auto* capsule = obj.getComponent<engine::CapsuleCollider>()) {
            capsule->setEnabled(false);  // later blasts of this frame pass it
            self_.engine().destroy(*capsule);
        }
        if (PointCollision* point = obj.getComponentInChildren<PointCollision>())
            point->BulletHitObjective();
        if (auto* animator = obj.getComponentInChildren<engine::Animator>())
            animator->play(anim::kDeathFromTheFront);
    }

    engine::Component& self_;
    // A reference to the caller's settings, not a copy.
    const ProjectileBlast::Settings& s_;
    engine::PhysicsWorld& physics_;
    const engine::Vec3 centre_;
    CharacterStats* player_;
    props::NpcsHit npcs_;
    // Objects already considered, and guns or tanks already reached, in this burst.
    std::vector<const engine::GameObject*> done_, wrecks_;
    ProjectileBlast::Result out_;
};

}  // namespace

// Returns an empty result when a setting is unusable or there is no physics system. The caller
// owns the warned flag, which both checks receive by reference.
ProjectileBlast::Result ProjectileBlast::run(engine::Component& projectile, const Settings& s,
                                             bool& warned) {
    auto* physics = projectile.engine().system<engine::PhysicsWorld>();
    // The radius is checked first, since the falloff divides by it.
    if (!props::usableRadius(projectile, s.radius, warned) ||
        !props::usableDamage(projectile, s.explosionDamage, warned) || !physics)
        return {};
    return Blast(projectile, s, *physics).run();
}

// The health bar's fill is the car's health here. A fill of 0.5 worn by 0.2 leaves 0.3 and returns
// false; 0.1 worn by 0.2 stops at 0, wrecks the car and returns true. Without a bar nothing is
// worn.
bool ProjectileBlast::wearCar(CarHealth& car, float amount) {
    engine::Image* bar = car.HealthBar.get();
    if (!bar) return false;
    bar->fillAmount = std::max(0.f, bar->fillAmount - amount);
    if (bar->fillAmount > 0) return false;
    // A wreck is destroyed once: the next blasts find it so and leave it.
    if (auto* wreck = car.getComponent<DestroyTank>()) wreck->DestroyedTank();
    return true;
}

// The replacement object is shown before the turret component is destroyed, as the reference to it
// lives on the turret.
void ProjectileBlast::removeTurret(Turret& turret) {
    if (turret.ActiveObject) turret.ActiveObject->setActive(true);
    turret.engine().destroy(turret);
}

}  // namespace game
