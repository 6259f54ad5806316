// The plain data the physics module hands to game code: force modes, query options, hits,
// contacts, controller hits, bounds and timings.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

class CharacterController;
class Collider;
class GameObject;
class Rigidbody;

/// How Rigidbody::addForce and friends interpret their vector.
enum class ForceMode {
    Force,           ///< N, applied over the next step (mass matters)
    Acceleration,    ///< m/s², applied over the next step (mass ignored)
    Impulse,         ///< N·s, applied at once (mass matters)
    VelocityChange,  ///< m/s, applied at once (mass ignored)
};

/// Whether a query sees trigger colliders. UseGlobal follows
/// PhysicsWorld::queriesHitTriggers(), which is true unless code changed it.
enum class QueryTriggers { UseGlobal, Collide, Ignore };

/// The shape a collider has; the navigation bake reads it with the world-space triangles.
enum class ColliderShape { Box, Sphere, Capsule, Cylinder, Mesh };

/// Where a CharacterController::move touched something.
enum class CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };
constexpr CollisionFlags operator|(CollisionFlags a, CollisionFlags b) {
    return CollisionFlags(uint32_t(a) | uint32_t(b));
}
constexpr CollisionFlags& operator|=(CollisionFlags& a, CollisionFlags b) {
    return a = a | b;
}
/// True when `flags` holds every bit of `bits`.
constexpr bool hasFlags(CollisionFlags flags, CollisionFlags bits) {
    return (uint32_t(flags) & uint32_t(bits)) == uint32_t(bits) && uint32_t(bits) != 0;
}

/// An axis-aligned box in world space.
struct Bounds {
    Vec3 center;
    Vec3 extents;  ///< half the size along each axis, m

    Vec3 min() const { return center - extents; }
    Vec3 max() const { return center + extents; }
    Vec3 size() const { return extents * 2.0f; }
    bool contains(const Vec3& p) const;
    bool intersects(const Bounds& o) const;
    /// Grows the box so that it holds `p`.
    void encapsulate(const Vec3& p);
    static Bounds fromMinMax(const Vec3& lo, const Vec3& hi);
};

/// What a ray or shape cast reached.
struct RaycastHit {
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;    ///< the collider's attached body, or null
    GameObject* gameObject = nullptr;  ///< the collider's object
    Vec3 point;                        ///< world contact point
    Vec3 normal;                       ///< surface normal at the point, unit length
    float distance = 0;                ///< m along the query direction
    int layer = 0;                     ///< the layer of the collider's object
    std::string tag;                   ///< the tag of the collider's object
};

/// One point where two colliders touch.
struct ContactPoint {
    Vec3 point;            ///< world position, midway between the two surfaces
    Vec3 normal;           ///< unit, pointing from the other collider towards the receiver's
    float separation = 0;  ///< m; negative while the shapes overlap
};

/// A contact as one side of it sees it: everything names the other side.
struct Collision {
    Collider* collider = nullptr;    ///< the other collider
    Rigidbody* rigidbody = nullptr;  ///< the other collider's attached body, or null
    /// The other body's object when it has one, else the other collider's object.
    GameObject* gameObject = nullptr;
    /// Velocity of the other side relative to the receiver (other minus own) at the start of
    /// the step that reported it, m/s; bodies without velocity count as still.
    Vec3 relativeVelocity;
    std::vector<ContactPoint> contacts;  ///< empty on exit
};

/// A surface that CharacterController::move ran into.
struct ControllerHit {
    CharacterController* controller = nullptr;
    Collider* collider = nullptr;
    GameObject* gameObject = nullptr;
    Vec3 point;            ///< world contact point
    Vec3 normal;           ///< surface normal, unit
    Vec3 moveDirection;    ///< unit direction of the move part that hit
    float moveLength = 0;  ///< m: length of the move part that hit
};

/// What a ground probe found under a point (footsteps, impacts).
struct SurfaceHit {
    Collider* collider = nullptr;
    std::string tag;       ///< the tag of the collider's object
    std::string material;  ///< the collider's PhysicsMaterial name (may be empty)
    Vec3 point;
    Vec3 normal;
};

/// Milliseconds spent in the parts of the last fixed step; a benchmark reads them.
struct PhysicsTimings {
    double syncMs = 0;                ///< pushing moved transforms into the simulation
    double stepMs = 0;                ///< the simulation step itself
    double writeBackMs = 0;           ///< writing simulated poses back to transforms
    double contactsMs = 0;            ///< finding and delivering contacts
    int64_t steps = 0;                ///< steps run since the world was made
    int64_t restingTreeRebuilds = 0;  ///< whole rebuilds of Bullet's tree of resting objects
};

}  // namespace engine
