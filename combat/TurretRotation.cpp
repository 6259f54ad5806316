/*
 * Keeps a mounted gun pointed at a world point, or brings it back to its rest pose. SetAimpoint
 * and SetIdle only store state; turn() acts on it once per frame or once per physics step, chosen
 * by runRotationsInFixed, and moves each part by at most its rate times the step. The base turns
 * first, because the barrels' elevation is measured in the base's space. The aim ray is cast
 * afterwards from the resulting pose, and its result goes into class-wide state that all guns
 * share.
 */
#include "combat/TurretRotation.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Quat.h"
#include "engine/physics/Collider.h"

namespace game {

using engine::Quat;
using engine::Vec3;

engine::ClassWide<Vec3> TurretRotation::AimPoint;
engine::ClassWide<TurretAimHit> TurretRotation::hit2;

void TurretRotation::reflect(engine::Reflector<TurretRotation>& r) {
    r.field("aiming", &TurretRotation::aiming)
        .field("atRest", &TurretRotation::atRest)
        .field("aimPoint", &TurretRotation::aimPoint)
        .field("turnRate", &TurretRotation::turnRate);
}

void TurretRotation::update() {
    if (!runRotationsInFixed) turn(time().deltaTime());
    if (showDebugRay) castAimRay();
}

void TurretRotation::fixedUpdate() {
    if (runRotationsInFixed) turn(time().fixedDeltaTime());
}

// Leaves atRest as it is. Callers pair this with SetIdle(false), which clears it, because turn()
// skips the way back to rest while atRest is set.
void TurretRotation::SetAimpoint(const Vec3& position) {
    aimPoint = position;
    aiming = true;
}

void TurretRotation::SetIdle(bool idle) {
    aiming = !idle;
    if (!idle) atRest = false;
}

void TurretRotation::AutoPopulateBaseAndBarrels() {
    if (playing_) {
        log().warning("{0}: Turret cannot auto-populate transforms while game is playing.",
                      gameObject().name());
        return;
    }
    // Without a base nothing is assigned. With a base but no barrels beneath it, the former
    // turretBarrels reference is kept.
    engine::GameObject* base = gameObject().findChild(kBaseName);
    if (!base) return;
    turretBase = base;
    if (engine::GameObject* barrels = base->findChild(kBarrelsName)) turretBarrels = barrels;
}

void TurretRotation::ClearTransforms() {
    if (playing_) {
        log().warning("{0}: Turret cannot clear transforms while game is playing.",
                      gameObject().name());
        return;
    }
    turretBase = nullptr;
    turretBarrels = nullptr;
}

void TurretRotation::turn(float dt) {
    if (aiming) {
        rotateBase(dt);
        rotateBarrels(dt);
    } else if (!atRest) {
        atRest = rotateToIdle(dt);
    }
}

void TurretRotation::rotateBase(float dt) {
    engine::Transform* base = turretBase ? &turretBase->transform() : nullptr;
    engine::Transform* player = Player ? &Player->transform() : nullptr;
    if (!base || !player) {
        if (base && !warnedPlayer_)
            log().warning("TurretRotation: '{0}' has no gunner body (Player); the base stays",
                          gameObject().name());
        // Set only when a base exists, so a gun still without one can give its single warning
        // later.
        warnedPlayer_ = warnedPlayer_ || base;
        return;
    }
    // In the gun's own space, dropping y leaves pure traverse, whatever the slope the gun stands
    // on.
    const Vec3 p = transform().inverseTransformPoint(aimPoint);
    Vec3 d{p.x, 0, p.z};
    if (limitTraverse) {
        const float limit = p.x < 0 ? leftTraverse : rightTraverse;
        // Swings from straight ahead towards the target by at most the limit. A target at local
        // (-50, 0, 0) lies 90 degrees left; with leftTraverse 60 the base stops at -60, which
        // takes two seconds at 30 degrees a second.
        d = Vec3::rotateTowards(Vec3::forward(), d, limit * engine::mathf::kDeg2Rad,
                                engine::mathf::kInfinity);
    }
    const Quat wanted = Quat::lookRotation(d);
    base->setLocalRotation(Quat::rotateTowards(base->localRotation(), wanted, turnRate * dt));
    player->setLocalRotation(
        Quat::rotateTowards(player->localRotation(), wanted, turnRate / kPlayerLag * dt));
}

void TurretRotation::rotateBarrels(float dt) {
    engine::Transform* base = turretBase ? &turretBase->transform() : nullptr;
    engine::Transform* barrels = turretBarrels ? &turretBarrels->transform() : nullptr;
    if (!base || !barrels) return;
    const Vec3 p = base->inverseTransformPoint(aimPoint);
    // Unlike traverse, these limits always apply. A target at (0, 50, 5) lies about 84 degrees up
    // and is held to an elevation of 60.
    const float limit = p.y < 0 ? depression : elevation;
    const Vec3 d = Vec3::rotateTowards(Vec3::forward(), {0, p.y, p.z},
                                       limit * engine::mathf::kDeg2Rad, engine::mathf::kInfinity);
    barrels->setLocalRotation(Quat::rotateTowards(barrels->localRotation(), Quat::lookRotation(d),
                                                  kBarrelRate * turnRate * dt));
}

bool TurretRotation::rotateToIdle(float dt) {
    engine::Transform* base = turretBase ? &turretBase->transform() : nullptr;
    engine::Transform* barrels = turretBarrels ? &turretBarrels->transform() : nullptr;
    if (base)
        base->setLocalRotation(
            Quat::rotateTowards(base->localRotation(), Quat::identity(), turnRate * dt));
    if (barrels)
        barrels->setLocalRotation(Quat::rotateTowards(barrels->localRotation(), Quat::identity(),
                                                      kBarrelRate * turnRate * dt));
    // Both parts must have arrived. While either is missing this stays false, so turn() keeps
    // calling it.
    return base && barrels && base->localRotation() == Quat::identity() &&
           barrels->localRotation() == Quat::identity();
}

void TurretRotation::castAimRay() {
    engine::GameObject* origin = turretBarrels ? turretBarrels.get() : turretBase.get();
    if (!origin) return;
    const engine::Transform* from = &origin->transform();
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    TurretAimHit& out = hit2;
    // Cleared before the cast so that a miss reads as a null gameObject rather than the previous
    // hit. The early returns above leave the old hit in place.
    out = {};
    const auto hit =
        physics->raycast(from->position(), from->forward(), engine::mathf::kInfinity, layerMask);
    if (!hit) return;
    out.collider = hit->collider;
    out.gameObject = hit->gameObject;
    out.point = hit->point;
    out.normal = hit->normal;
    out.distance = hit->distance;
    out.layer = hit->layer;
    out.tag = hit->tag;
    // Takes the struck object's origin, not the point of impact, and keeps its former value on a
    // miss.
    if (hit->gameObject) AimPoint = hit->gameObject->transform().position();
}

}  // namespace game
