// The wheel rays of a vehicle: Bullet's vehicle casts them through this, and the physics
// world answers with its own filtered ray (the chassis's layer rules, no triggers, not the
// chassis itself). It remembers which collider each wheel reached. Internal to
// engine/physics, together with the Vehicle that owns it.
#pragma once

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <memory>
#include <vector>

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

class VehicleRaycaster : public btVehicleRaycaster {
public:
    VehicleRaycaster(PhysicsWorld& world, Rigidbody& chassis) : world_(world), chassis_(chassis) {}
    void* castRay(const btVector3& from, const btVector3& to,
                  btVehicleRaycasterResult& result) override;
    /// Forgets the hits of the previous step.
    void clear() { hits_.clear(); }
    /// The collider that the ray cast from `from` this step reached, or null.
    Collider* colliderFrom(const btVector3& from) const;

private:
    struct Hit {
        btVector3 from;
        Collider* collider;
    };
    PhysicsWorld& world_;
    Rigidbody& chassis_;
    std::vector<Hit> hits_;
};

/// A Rigidbody's Bullet vehicle and its raycaster, made while wheels are registered. The
/// physics world runs the vehicle itself before each step (it is not in Bullet's world).
struct Vehicle {
    std::unique_ptr<VehicleRaycaster> raycaster;
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
};

}  // namespace engine
