// The base of every shape the physics world sees on a game object: solid or trigger, static,
// moved by code, or part of a rigid body. Queries, contacts and the navigation bake read it.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsMaterial.h"
#include "engine/physics/PhysicsTypes.h"

class btCollisionObject;
class btCollisionShape;

namespace engine {

class PhysicsWorld;
class Rigidbody;

/// A collider joins the physics world of its engine while it is enabled and its object is
/// active. With a Rigidbody on its object or a parent it moves with that body (solid
/// colliders become part of the body's compound shape; triggers and meshes ride along as
/// their own objects); without one it is static, and moving its object by code moves it.
/// The object's scale applies to the shape (spheres and capsule radii take the largest
/// relevant axis).
class Collider : public Component {
public:
    static constexpr float kMinDimension = 0.001f;  ///< m; smaller or NaN sizes are raised to it
    static constexpr int kRoundSegments = 16;       ///< segments around a tessellated round shape

    static const ClassInfo& info();

    Collider();
    /// Copies the settings only; the copy builds its own simulation objects when it wakes.
    Collider(const Collider& o);
    Collider& operator=(const Collider&) = delete;
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool trigger);
    const PhysicsMaterial& material() const { return material_; }
    void setMaterial(const PhysicsMaterial& material);

    virtual ColliderShape shapeKind() const = 0;
    /// The body that moves this collider (on its object or the nearest parent), or null
    /// while it is static or not in a world.
    Rigidbody* attachedRigidbody() const { return body_; }
    /// The world this collider is in, or null while it is disabled or there is none.
    PhysicsWorld* world() const { return world_; }

    // Geometry from the object's current transform; it works before the collider joins a
    // world too (the navigation bake runs on built, not yet woken scenes).
    /// Centre of the shape in world space.
    Vec3 worldCenter() const;
    /// The object's world rotation: the shape's axes.
    Quat worldRotation() const;
    /// The object's lossy scale as the shape uses it.
    Vec3 worldScale() const;
    /// The world-space box around the shape.
    Bounds bounds() const;
    /// The lowest and highest heights of bounds(), to the bit, without its other sums.
    void verticalSpan(float& bottom, float& top) const;
    /// The point of the shape nearest to `point`: `point` itself when it is inside (for
    /// meshes, which have no inside, the nearest surface point).
    Vec3 closestPoint(const Vec3& point) const;
    /// A ray against this collider alone, with the rules of PhysicsWorld::raycast (a ray that
    /// starts inside reports nothing; a zero or NaN direction logs and reports nothing).
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance) const;
    /// Appends the shape's surface as world-space triangles: `indices` gets three entries a
    /// triangle, numbered after the vertices already in `vertices`. Front faces wind
    /// clockwise seen from outside, so (v1 - v0) x (v2 - v0) points out of the shape (meshes
    /// keep their own winding). Round shapes are tessellated with kRoundSegments segments.
    void appendTriangles(std::vector<Vec3>& vertices, std::vector<int>& indices) const;

    void onEnable() override;
    void onDisable() override;

protected:
    /// Call when a designer value of the shape changed: the simulated shape is rebuilt.
    void shapeChanged();
    /// `v`, or kMinDimension with one log line naming `what` when it is smaller or NaN.
    float checkedDimension(float v, const char* what) const;
    /// `c`, or zero with a log line when it is not finite.
    Vec3 checkedCenter(const Vec3& c) const;

    // The shape in "shape space": origin at worldCenter(), the object's rotated axes, metres,
    // for the object scale `scale` (lossy, signed; round shapes use its absolute value).
    /// The shape's centre in the object's local space, before scaling.
    virtual Vec3 centerOffset() const = 0;
    virtual Bounds shapeBounds(const Vec3& scale) const = 0;
    virtual Vec3 closestPointInShape(const Vec3& p, const Vec3& scale) const = 0;
    /// A ray from `o` along the unit `d`; false when it misses within `maxDistance` or
    /// starts inside the shape.
    virtual bool raycastShape(const Vec3& o, const Vec3& d, float maxDistance, const Vec3& scale,
                              float& distance, Vec3& normal) const = 0;
    virtual void appendShapeTriangles(const Vec3& scale, std::vector<Vec3>& vertices,
                                      std::vector<int>& indices) const = 0;
    /// The Bullet shape for `scale`, in shape space; null when there is nothing to build.
    virtual std::unique_ptr<btCollisionShape> buildShape(const Vec3& scale) = 0;
    /// A character controller keeps its own object and moves itself.
    virtual bool isController() const { return false; }
    /// The simulated shape (null outside a world) and the object scale it was built for.
    const btCollisionShape* simulatedShape() const { return shape_.get(); }
    const Vec3& simulatedScale() const { return builtScale_; }

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    friend class CharacterController;

    PhysicsMaterial material_;

    // Simulation state, owned while the collider is in a world; copies start without it.
    PhysicsWorld* world_ = nullptr;
    int childIndex_ = -1;     ///< index in the body's compound, or -1
    Vec3 bodyLocalPosition_;  ///< shape origin in the body object's frame (metres, unscaled)
    Quat bodyLocalRotation_;
    uint32_t syncedVersion_ = 0;  ///< transform version last pushed into the world
    int64_t movedAtStep_ = -2;    ///< the step whose sync last moved it, without a body
    /// While set, heldBox_ is the tight box of its own object's shape where that sync put it
    /// (Bullet's low and high corners, four lanes each): a step that finds it unmoved since
    /// places it from there.
    bool boxHeld_ = false;
    float heldBox_[8] = {};
    Quat heldRotation_;  ///< while boxHeld_, the rotation that sync gave its own object
    uint64_t bodyCheckedAt_ = ~uint64_t(0);  ///< the engine's reparent count when body_ was found
    size_t worldSlot_ = 0;                   ///< index in the world's collider list
    // What queries read for every candidate, together and last, next to the shape's own
    // sizes in the derived class.
    std::unique_ptr<btCollisionShape> shape_;       ///< in shape space, for builtScale_
    std::unique_ptr<btCollisionObject> object_;     ///< own object unless a compound child
    const btCollisionObject* simulated_ = nullptr;  ///< object_, or the body's when a child
    Rigidbody* body_ = nullptr;                     ///< attached body
    uint64_t serial_ = 0;    ///< creation order in the world, for stable result order
    uint32_t layerBit_ = 1;  ///< 1 << the object's layer
    bool isTrigger_ = false;
    bool isMesh_ = false;
    /// Its own object stays out of Bullet's world: the physics world meets it with what it
    /// touches at each step (PhysicsWorld::sensorRule).
    bool isSensor_ = false;
    Quat childRotation_;  ///< as a compound child: pose in the simulated body's frame
    Vec3 childPosition_;
    Vec3 builtScale_ = Vec3::one();
};

}  // namespace engine
