/*
 * Runs an enemy gun as a chain of timed steps. The trigger callbacks maintain trackingTargets, a
 * repeating UpdateTarget chooses target from it, and update() checks sight, times the bursts and
 * turns the gun. A shot does no damage at once: it schedules BulletHit, which casts a ray at
 * lastKnownPosition, the point stored by the latest successful sightTest. resolveHits then walks
 * what the ray met and passes damage on through the PlayerSide hooks or the car's health slider.
 */
#include "enemies/Turret.h"

#include <algorithm>
#include <cmath>

#include "enemies/CharacterStats.h"
#include "enemies/DesignerValue.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/MachineNames.h"
#include "enemies/PlayerSide.h"
#include "enemies/VehicleControl.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Slider.h"
#include "missions/ButtonController.h"
#include "missions/TempGameManager.h"

namespace game {

namespace {

constexpr float kRadToDeg = 57.2957795f;

/// Where a target stands: a body's feet (the bottom of its solid collider, under its
/// position), else its position. The rays aim a unit above it.
engine::Vec3 standingPoint(const engine::GameObject& obj) {
    engine::Vec3 p = obj.transform().position();
    for (const engine::Collider* c : obj.getComponents<engine::Collider>())
        if (c->enabled() && !c->isTrigger()) {
            // Only the height comes from the collider; triggers are skipped because their volume
            // can reach well below the feet.
            p.y = c->bounds().min().y;
            break;
        }
    return p;
}

// A car counts as the player's when it has no AIVScript set.
bool playerCar(const engine::GameObject& obj) {
    const VehicleControl* car = obj.getComponent<VehicleControl>();
    return car && !car->AIVScript;
}

}  // namespace

// UpdateTarget and BulletHit are scheduled by name, so they must stay registered under the same
// constants that start() and shoot() use.
void Turret::reflect(engine::Reflector<Turret>& r) {
    using T = Turret;
    r.field("range", &T::range)
        .field("startShooting", &T::startShooting)
        .field("timesShot", &T::timesShot)
        .field("shootRate", &T::shootRate)
        .method(method::kUpdateTarget, &T::UpdateTarget)
        .method(method::kTurretBulletHit, &T::BulletHit)
        .method("BlastSound", &T::BlastSound);
}

// Names are tested before the tag, so a gun named as the tank gun stays one even if it is tagged
// as a flak gun. The names must match exactly; otherwise the gun is Plain.
Turret::Gun Turret::identify(const engine::GameObject& gun) {
    if (gun.name() == machine::kTankGun) return Gun::TankGun;
    if (gun.name() == machine::kB11) return Gun::B11;
    if (gun.compareTag(machine::kFlak88)) return Gun::Flak88;
    return Gun::Plain;
}

void Turret::start() {
    // Comparisons with NaN are false: a NaN range would never drop a target and a NaN attackRate
    // would never open a burst. The values are therefore handled before the first pick is
    // scheduled.
    zeroIfNaN(*this, {{"range", &range},
                      {"turnSpeed", &turnSpeed},
                      {"attackRate", &attackRate},
                      {"shootRate", &shootRate},
                      {"SecondshootrateForArtilar", &SecondshootrateForArtilar},
                      {"baseOffset", &baseOffset},
                      {"viewAngleLimit", &viewAngleLimit}});
    invokeRepeating(method::kUpdateTarget, 0, kUpdateInterval);
}

void Turret::onTriggerEnter(engine::Collider& other) {
    engine::GameObject& obj = other.gameObject();
    if (!obj.compareTag(soldier::kPlayerTag)) return;
    CharacterStats* stats = obj.getComponent<CharacterStats>();
    if (!stats) return;
    // A body with several colliders can enter more than once; it keeps a single entry.
    for (const auto& t : trackingTargets)
        if (t.get() == stats) return;
    trackingTargets.emplace_back(stats);
}

// Leaves target alone: a body that was already picked stays the target until UpdateTarget replaces
// it or finds it out of range.
void Turret::onTriggerExit(engine::Collider& other) {
    const CharacterStats* stats = other.gameObject().getComponent<CharacterStats>();
    if (!stats) return;
    std::erase_if(trackingTargets, [stats](const auto& t) { return t.get() == stats; });
}

void Turret::UpdateTarget() {
    // Destroyed bodies go first, since the loop below dereferences each entry.
    std::erase_if(trackingTargets, [](const auto& t) { return !t; });
    const engine::Transform& aim = partToRotate ? partToRotate->transform() : transform();
    const engine::GameObject* current = target.get();
    for (const auto& entry : trackingTargets) {
        engine::GameObject& obj = entry->gameObject();
        // The current target is not tested against the view angle again, so it is kept when no
        // other body is in view.
        if (current == &obj) continue;
        const engine::Vec3 to = obj.transform().position() - aim.position();
        const float cosine = engine::Vec3::dot(aim.forward(), to.normalized());
        // Rounding can push the cosine just past 1, where acos gives NaN and a body dead ahead
        // would fail the angle test.
        const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * kRadToDeg;
        // The last entry in view wins: two bodies in view take turns.
        if (angle < viewAngleLimit) target = &obj;
    }
    if (target &&
        engine::Vec3::distance(target->transform().position(), transform().position()) > range) {
        // The body is also forgotten, or the next pass could pick it again while it is still too
        // far. It has to enter the trigger again to be tracked.
        if (const CharacterStats* stats = target->getComponent<CharacterStats>())
            std::erase_if(trackingTargets, [stats](const auto& t) { return t.get() == stats; });
        target = nullptr;
    }
}

bool Turret::sightTest() {
    if (!target) return false;
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return false;
    const engine::Vec3 origin =
        partToRotate ? partToRotate->transform().position() : transform().position();
    const engine::Vec3 base = standingPoint(*target);
    const engine::Vec3 goal = base + engine::Vec3::up() * kSightLift;
    // The reach is infinite and the first thing met decides, so cover in the way blocks sight. The
    // hit has to be on the player's layer with its own CharacterStats, but it is not compared with
    // target.
    const auto hit = physics->raycast(origin, goal - origin, engine::mathf::kInfinity, layer);
    if (!hit || hit->layer != soldier::kPlayerLayer || !hit->gameObject ||
        !hit->gameObject->getComponent<CharacterStats>())
        return false;
    // Written only on success, so a shot resolved after sight is lost still goes to the place last
    // seen.
    lastKnownPosition = base;
    return true;
}

void Turret::update() {
    if (!target) return;
    // Once CutsceneOver is set, a player 80 m away or more freezes the gun completely: neither the
    // timers nor the turning advance.
    if (TempGameManager::CutsceneOver) {
        const CharacterStats* player = PlayerSide::rigOrCar(engine());
        if (!player || engine::Vec3::distance(player->transform().position(),
                                              transform().position()) >= kActRange)
            return;
    }
    const float dt = time().deltaTime();
    const bool seen = sightTest();
    if (!startShooting) {
        if (seen) {
            // Sight time adds up across gaps, as losing sight does not reset it: with attackRate
            // 1.5, 1 s seen, a break and 0.6 s more open a burst.
            attackR += dt;
            if (attackR > attackRate) {
                startShooting = true;
                timesShot = 0;
                timesToShoot = random().range(1, kMaxBurst + 1);  // 1 to 4, both included
                attackR = 0;
            }
        }
    } else if (seen) {
        // The burst closes on the next update with sight after its last shot. While the target is
        // hidden, the burst and its timer just wait.
        if (timesShot >= timesToShoot) {
            startShooting = false;
        } else {
            shootR += dt;
            if (shootR > shootRate) shoot();
        }
    }
    turn(dt);
}

void Turret::shoot() {
    if (auto* audio = getComponent<engine::AudioSource>()) audio->play();
    if (FireParticle) {
        for (size_t i = 0; i < FireParticle->childCount(); ++i)
            if (auto* fx = FireParticle->child(i)->getComponent<engine::ParticleSystem>()) {
                // Stopping first makes an effect that is still playing start over with this shot.
                fx->stop();
                fx->play();
            }
    } else if (!particleLogged_) {
        log().warning("Turret '{0}': no FireParticle; it fires without muzzle effects",
                      gameObject().path());
        particleLogged_ = true;
    }
    shootR = 0;
    ++timesShot;
    invoke(method::kTurretBulletHit, kHitDelay);
    AlertEveryoneInsideRange(kAlertRange);
}

void Turret::turn(float dt) {
    if (!partToRotate || !target) return;
    engine::Transform& part = partToRotate->transform();
    const engine::Vec3 to = target->transform().position() - part.position();
    // A target at the pivot gives no direction to look along.
    if (to.length() < 1e-5f) return;
    const engine::Quat look = engine::Quat::lookRotation(to);
    // Each frame covers a share of the remaining angle: at turnSpeed 10 and a 0.02 s frame, a
    // fifth of it. Only the yaw is kept, so the part stays level whatever the target's height.
    const engine::Quat q = engine::Quat::lerp(part.rotation(), look, dt * turnSpeed);
    part.setRotation(engine::Quat::euler(0, q.eulerAngles().y, 0));
}

void Turret::AlertEveryoneInsideRange(float alertRange) {
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    CharacterStats* aim = target ? target->getComponent<CharacterStats>() : nullptr;
    for (engine::Collider* c :
         physics->overlapSphere(transform().position(), alertRange, 1u << soldier::kLayer)) {
        engine::GameObject& obj = c->gameObject();
        EnemyAI* ai = obj.getComponent<EnemyAI>();
        // Soldiers already engaged keep their own target. This also skips further colliders of a
        // soldier given a target earlier in this loop.
        if (!ai || ai->target) continue;
        ai->AI_State_HasTarget();
        ai->target = aim;
        if (auto* stats = obj.getComponent<CharacterStats>()) stats->alertLevel = 100;
    }
}

void Turret::BlastSound() {
    PlayerSide::sound(engine(), method::kRPGBlastEffect);
}

void Turret::BulletHit() {
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    engine::Random& rng = random();
    engine::Vec3 offset{rng.range(-baseOffset, baseOffset), rng.range(-baseOffset, baseOffset),
                        rng.range(-baseOffset, baseOffset)};
    if (rng.range(0, kExactOneIn) == kExactOneIn - 1) offset = {};  // 0 to 9, both included
    const engine::Vec3 origin = transform().position() + engine::Vec3::up() * kMuzzleLift;
    // The aim point is one unit above the stored feet, moved by up to baseOffset on each axis. The
    // ray does not end there but runs on to kShotReach, so it can meet things behind the target.
    const engine::Vec3 aim = lastKnownPosition + engine::Vec3::up() + offset;
    resolveHits(physics->raycastAll(origin, aim - origin, kShotReach));
}

// The walk ends at the player, so the hits have to come nearest first for things in front of the
// player to count before it.
void Turret::resolveHits(const std::vector<engine::RaycastHit>& hits) {
    const Gun gun = identify(gameObject());
    engine::Engine& e = engine();
    const bool rig = PlayerSide::rig(e) != nullptr;
    int misses = kMisses;
    for (const engine::RaycastHit& h : hits) {
        if (!h.gameObject) continue;
        engine::GameObject& obj = *h.gameObject;
        // Placed ahead of the soldier test, so soldiers set off a blast too. It appears at the hit
        // object's own position, not at the point of impact.
        if (gun == Gun::Flak88 && ExplosionParticle) {
            engine::GameObject& blast = e.instantiate(
                *ExplosionParticle, obj.transform().position(), obj.transform().rotation());
            e.destroy(blast, kExplosionLifetime);
            PlayerSide::sound(e, method::kDestroy1Effect);
        }
        // Looking up through the parents lets a hit on a child collider count as the soldier. Such
        // a hit uses up no miss and deals no pass damage.
        if (obj.layer() == soldier::kLayer && obj.getComponentInParent<CharacterStats>(true))
            continue;  // a soldier: the shot goes on
        const bool stats = obj.getComponent<CharacterStats>() != nullptr;
        if (stats && obj.compareTag(soldier::kPlayerTag)) {
            if (rig) {
                const float damage = gun == Gun::TankGun  ? kTankGunDamage
                                     : gun == Gun::Flak88 ? kFlakDamage
                                                          : kPlainDamage;
                hurtPlayer(damage, gun == Gun::TankGun);
            } else if (playerCar(obj)) {
                carHit(obj);
            }
            break;
        }
        // A "b-11" shot that crosses two walls and then meets the rig deals 10 + 10 + 3 = 23.
        passDamage(gun);
        // Only objects without CharacterStats use up misses; the fifth still deals its pass damage
        // before the walk ends.
        if (!stats && --misses <= 0) break;
    }
    // The first shot resolves 0.1 s after firing, before the default 0.3 s interval has run out,
    // so by default even the second shot waits for the slower rate.
    shootRate = SecondshootrateForArtilar;
}

void Turret::passDamage(Gun gun) {
    if (gun == Gun::B11)
        hurtPlayer(kB11PassDamage, true);
    else if (gun == Gun::Flak88)
        hurtPlayer(kFlakDamage, false);
}

// Acts on the player's rig wherever it stands, not on the object that was hit, and does nothing
// when there is no rig.
void Turret::hurtPlayer(float damage, bool push) {
    engine::Engine& e = engine();
    CharacterStats* player = PlayerSide::rig(e);
    PlayerSide* side = PlayerSide::of(e);
    if (!player || !side) return;
    if (push)
        if (auto* body = player->getComponent<engine::Rigidbody>())
            body->addForce(player->transform().up() * kPush);
    if (side->hurtRig) side->hurtRig(gameObject(), damage);
}

void Turret::carHit(engine::GameObject& car) {
    PlayerSide* side = PlayerSide::of(engine());
    engine::Slider* slider = nullptr;
    if (ButtonController* hud = ButtonController::Instance.get())
        if (engine::GameObject* bar = hud->HealthbarObj.get())
            slider = bar->getComponent<engine::Slider>();
    // The slider is itself the car's health. With 0.1 left, a hit brings it to 0 and the car is
    // stopped below; without a slider the car cannot be stopped here.
    if (slider) slider->setValue(slider->value() - kCarHealthLoss);
    if (side && side->pointArrow) side->pointArrow(gameObject());
    if (!slider || slider->value() > 0) return;
    // Control goes off and the body turns kinematic, so forces no longer move the car by the time
    // stopCar is called.
    if (auto* controller = car.getComponent<VehicleControl>()) controller->setEnabled(false);
    if (auto* body = car.getComponent<engine::Rigidbody>()) body->setIsKinematic(true);
    // The car mission's death, through the car's own stop.
    if (side && side->stopCar) side->stopCar(car);
}

}  // namespace game
