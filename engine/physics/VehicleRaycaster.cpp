/*
 * Answers the wheel rays of a Bullet vehicle from the physics world's filtered query and logs
 * every cast, hit or miss. colliderFrom searches that log by ray start, so clear() has to run
 * between steps or an older entry could answer first.
 */
#include "engine/physics/VehicleRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void* VehicleRaycaster::castRay(const btVector3& from, const btVector3& to,
                                btVehicleRaycasterResult& result) {
    const Vec3 a = fromBt(from), b = fromBt(to);
    const float len = (b - a).length();
    PhysicsWorld::QueryFilter filter;
    filter.layerMask = world_.layerCollisionMask(chassis_.gameObject().layer());
    filter.triggers = false;
    filter.excludeBody = &chassis_;
    std::optional<RaycastHit> hit = world_.rayClosest(a, (b - a) / len, len, filter);
    if (!hit) {
        hits_.push_back({from, nullptr});
        return nullptr;
    }
    hits_.push_back({from, hit->collider});
    result.m_hitPointInWorld = toBt(hit->point);
    result.m_hitNormalInWorld = toBt(hit->normal);
    // Share of the ray covered: a hit 0.3 along a 1.2 long ray gives 0.25.
    result.m_distFraction = hit->distance / len;
    return world_.bulletObjectOf(*hit->collider);
}

Collider* VehicleRaycaster::colliderFrom(const btVector3& from) const {
    // Squared distance, so 1e-8 accepts starts within 0.0001 units.
    for (const Hit& h : hits_)
        if (h.from.distance2(from) < 1e-8f) return h.collider;
    return nullptr;
}

}  // namespace engine
