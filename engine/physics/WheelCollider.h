// A wheel of a vehicle: a sprung ray down from the wheel's centre, with drive, brakes and
// steering, on the rigid body found on the wheel's object or its parents (the chassis).
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

class Collider;
class PhysicsWorld;
class Rigidbody;

/// The wheel's travel runs from its centre (fully compressed) down the chassis's -Y axis by
/// suspensionDistance (fully extended); it rolls forward along the chassis's +Z and steers
/// about its +Y (positive angles turn right). The designer values are read at every step.
class WheelCollider : public Behaviour<WheelCollider> {
public:
    static constexpr float kMinRadius = 0.01f;       ///< m
    static constexpr float kMinSuspension = 0.001f;  ///< m of travel

    struct Spring {
        float spring = 35000;         ///< N/m
        float damper = 4500;          ///< N·s/m
        float targetPosition = 0.5f;  ///< where the spring rests: 0 extended .. 1 compressed
    };
    struct GroundHit {
        Collider* collider = nullptr;
        Vec3 point;
        Vec3 normal;
        Vec3 forwardDir;  ///< the wheel's rolling direction on the ground
        Vec3 sidewaysDir;
        float force = 0;         ///< N the suspension pushes with
        float forwardSlip = 0;   ///< 0 gripping .. 1 spinning or locked
        float sidewaysSlip = 0;  ///< m/s the contact slides sideways (+ to the right)
    };

    Vec3 center;                      ///< local to the wheel's object
    float radius = 0.5f;              ///< m
    float suspensionDistance = 0.3f;  ///< m
    Spring suspensionSpring;
    float mass = 20;        ///< kg; with the radius it sets how fast a free wheel spins up
    float friction = 1;     ///< tyre grip (friction coefficient)
    float motorTorque = 0;  ///< N·m, positive drives forward
    float brakeTorque = 0;  ///< N·m, 0 or more
    float steerAngle = 0;   ///< degrees

    WheelCollider() = default;
    WheelCollider(const WheelCollider& o);
    WheelCollider& operator=(const WheelCollider&) = delete;
    ~WheelCollider() override;

    /// Revolutions per minute, positive rolling forward.
    float rpm() const { return rpm_; }
    bool isGrounded() const;
    /// False (and `hit` untouched) while the wheel touches nothing.
    bool getGroundHit(GroundHit& hit) const;
    /// Where the wheel is drawn: its centre at the suspension's current length, turned by
    /// steering and rolling. Outside a vehicle: the wheel's own centre and the object's
    /// rotation.
    void getWorldPose(Vec3& position, Quat& rotation) const;
    Rigidbody* attachedRigidbody() const { return body_; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;
    int index_ = -1;  ///< wheel number in the body's vehicle
    float rpm_ = 0;
};

}  // namespace engine
