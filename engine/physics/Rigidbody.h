// A simulated body: it moves its object and the colliders on it and its children under
// forces, gravity, contacts and joints, or follows code as a kinematic body.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/KinematicVelocity.h"
#include "engine/physics/PhysicsTypes.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class Joint;
class PhysicsWorld;
class VehicleRaycaster;
class WheelCollider;
struct Vehicle;

/// Axes a body may not move along or turn about (world axes).
enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return RigidbodyConstraints(uint32_t(a) | uint32_t(b));
}
constexpr bool hasConstraint(RigidbodyConstraints c, RigidbodyConstraints bit) {
    return (uint32_t(c) & uint32_t(bit)) != 0;
}

/// The solid colliders on the body's object and its children (down to any nested body) make
/// one compound shape; the centre of mass is their volume-weighted centre unless set. Poses
/// are written to the object after every step; moving the object by code teleports the body
/// (velocity kept). Angular velocities are in radians per second.
class Rigidbody : public Behaviour<Rigidbody> {
public:
    static constexpr float kMinMass = 1e-4f;  ///< kg; smaller or NaN masses are raised to it
    static constexpr float kMaxMass = 1e9f;   ///< kg
    static constexpr float kDefaultMaxAngularVelocity = 7.0f;  ///< rad/s
    /// Below these speeds for a while a body falls asleep (m/s, rad/s).
    static constexpr float kSleepLinearSpeed = 0.05f;
    static constexpr float kSleepAngularSpeed = 0.05f;
    /// s below those speeds before a body falls asleep: the default and the longest.
    static constexpr float kMaxSleepDelay = 2.0f;
    /// The most a body's own sleep speeds may be raised to (m/s, rad/s).
    static constexpr float kMaxSleepLinearSpeed = 1.0f;
    static constexpr float kMaxSleepAngularSpeed = 100.0f;

    Rigidbody();
    /// Copies the settings and velocities only; the copy makes its own simulation body.
    Rigidbody(const Rigidbody& o);
    Rigidbody& operator=(const Rigidbody&) = delete;
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float kg);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    /// A kinematic body follows code (its transform, movePosition, moveRotation) and pushes
    /// dynamic bodies without being pushed.
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);
    bool freezeRotation() const;
    void setFreezeRotation(bool on);
    RigidbodyConstraints constraints() const { return constraints_; }
    void setConstraints(RigidbodyConstraints c);
    /// Kept for the renderer, which may smooth the drawn pose between steps; the physics
    /// writes poses to the transform at each step either way.
    bool interpolation() const { return interpolation_; }
    void setInterpolation(bool on) { interpolation_ = on; }
    /// 1/s: linear velocity lost per second, as v' = v * exp(-drag * t). Negative is 0.
    float drag() const { return drag_; }
    void setDrag(float d);
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float radPerSecond);
    /// Seconds below the sleep speeds before the body falls asleep, [0, kMaxSleepDelay]
    /// (outside: clamped; NaN: the default). Short for bodies nobody plays with, such as
    /// spent cases, so that they stop costing soon after they come to rest.
    float sleepDelay() const { return sleepDelay_; }
    void setSleepDelay(float seconds);
    /// The speeds below which the body counts as at rest (m/s, rad/s; clamped to [0, the
    /// limits above], NaN: the defaults). A small body that jitters where it lies (a spent
    /// case spinning on its side) sleeps only when raised; below a linear speed that gravity
    /// would pass in a fraction of the sleep delay, nothing in flight counts as resting.
    float sleepLinearSpeed() const { return sleepLinear_; }
    float sleepAngularSpeed() const { return sleepAngular_; }
    void setSleepSpeeds(float linear, float angular);

    Vec3 velocity() const;  ///< m/s
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  ///< rad/s, world axes
    void setAngularVelocity(const Vec3& w);
    /// Velocity of the body's material at a world point, m/s.
    Vec3 getPointVelocity(const Vec3& worldPoint) const;

    /// In the object's rotated frame, metres (the object's scale is not applied).
    Vec3 centerOfMass() const;
    void setCenterOfMass(const Vec3& local);
    /// Back to the volume-weighted centre of the colliders.
    void resetCenterOfMass();
    Vec3 worldCenterOfMass() const;
    /// The diagonal of the inertia tensor about the centre of mass, kg m².
    Vec3 inertiaTensor() const;

    /// The simulated pose of the object (the transform's, outside a world).
    Vec3 position() const;
    Quat rotation() const;

    // Forces: ignored by kinematic bodies and outside a world; NaN vectors are refused with
    // a log line. They wake a sleeping body.
    void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void addRelativeForce(const Vec3& force, ForceMode mode = ForceMode::Force);  ///< own axes
    void addTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addRelativeTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const Vec3& force, const Vec3& position,
                            ForceMode mode = ForceMode::Force);
    /// A push away from `position`, along the line from it (lowered by `upwardsModifier` m,
    /// which lifts the push) to the centre of mass, at the centre of mass. Its size falls
    /// linearly from `force` at the body's nearest collider point to 0 at `radius` (a radius
    /// of 0 or less: full force at any distance); beyond the radius nothing.
    void addExplosionForce(float force, const Vec3& position, float radius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);

    /// Kinematic bodies get there over the next step (with the velocity that takes), so they
    /// push what they meet; dynamic bodies are placed there at the next step.
    void movePosition(const Vec3& position);
    void moveRotation(const Quat& rotation);

    bool isSleeping() const;
    void wakeUp();
    void sleep();

    void onEnable() override;
    void onDisable() override;

    /// The colliders that make this body's shape, and the triggers and meshes that ride on
    /// it (empty outside a world).
    const std::vector<Collider*>& colliders() const { return members_; }
    const std::vector<Collider*>& riders() const { return riders_; }

private:
    friend class FilteredDynamicsWorld;
    friend class PhysicsWorld;
    friend class VehicleRaycaster;
    friend class WheelCollider;

    void applyMotionSettings();
    Vec3 toWorld(const Vec3& v) const;
    Log* logger() const;

    float mass_ = 1;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool interpolation_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    float drag_ = 0;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = kDefaultMaxAngularVelocity;
    float sleepDelay_ = kMaxSleepDelay;
    float sleepLinear_ = kSleepLinearSpeed, sleepAngular_ = kSleepAngularSpeed;
    Vec3 velocity_;         ///< held while outside a world
    Vec3 angularVelocity_;  ///< held while outside a world
    Vec3 centerOfMass_;
    bool centerOfMassSet_ = false;

    // Simulation state, owned while in a world; copies start without it.
    PhysicsWorld* world_ = nullptr;
    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> members_;  ///< compound children, in child order
    std::vector<Collider*> riders_;   ///< own objects moved with the body
    std::vector<WheelCollider*> wheels_;
    std::unique_ptr<Vehicle> vehicle_;
    Vec3 appliedCenterOfMass_;  ///< offset of the simulated body from the object origin
    Vec3 inertia_;
    uint32_t layerBits_ = 0;  ///< layers of the member colliders
    uint32_t syncedVersion_ = 0;
    bool movePending_ = false, movePositionSet_ = false, moveRotationSet_ = false;
    bool kinematicTarget_ = false;  ///< moved to a target this step: write the pose back
    Vec3 moveTarget_;
    Quat moveRotationTarget_;
    Vec3 stepStartVelocity_;
    int depth_ = 0;  ///< hierarchy depth of the object, for writing parents before children
    // What the physics world last worked out from the simulated body's pose, with that pose
    // (Bullet's transform, bit for bit), while the flag is set: a step that finds the body
    // where it was reuses it.
    bool ridersPlaced_ = false;  ///< the riders' transforms, also for this centre of mass
    float ridersPlacedAt_[16] = {};
    Vec3 ridersPlacedCom_;
    bool boxHeld_ = false;  ///< its compound's box (Bullet's corners, four lanes each)
    float boxHeldAt_[16] = {};
    float heldBox_[8] = {};
    size_t worldSlot_ = 0;
    KinematicVelocity kinematicVelocity_;  ///< its velocities while kinematic, with their poses
};

}  // namespace engine
