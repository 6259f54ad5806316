/*
 * Registers the wheel with the physics world while it is enabled, and reads contact and pose back
 * from the Bullet vehicle of its chassis. The queries need body_, its vehicle and index_ to be
 * set; until then the wheel counts as off the ground and its pose comes from its own transform.
 */
#include "engine/physics/WheelCollider.h"

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/VehicleRaycaster.h"

namespace engine {

// Copies the designer values only. world_, body_, index_ and rpm_ keep their defaults, so a copy
// starts unregistered and its destructor leaves the source's registration alone.
WheelCollider::WheelCollider(const WheelCollider& o)
    : Behaviour<WheelCollider>(o),
      center(o.center),
      radius(o.radius),
      suspensionDistance(o.suspensionDistance),
      suspensionSpring(o.suspensionSpring),
      mass(o.mass),
      friction(o.friction),
      motorTorque(o.motorTorque),
      brakeTorque(o.brakeTorque),
      steerAngle(o.steerAngle) {}

WheelCollider::~WheelCollider() {
    if (world_) world_->removeWheel(*this);
}

void WheelCollider::onEnable() {
    if (auto* w = engine().system<PhysicsWorld>()) w->addWheel(*this);
}

void WheelCollider::onDisable() {
    if (world_) world_->removeWheel(*this);
}

bool WheelCollider::isGrounded() const {
    if (!body_ || !body_->vehicle_ || index_ < 0) return false;
    return body_->vehicle_->vehicle->getWheelInfo(index_).m_raycastInfo.m_isInContact;
}

bool WheelCollider::getGroundHit(GroundHit& hit) const {
    if (!isGrounded()) return false;
    const btRaycastVehicle& v = *body_->vehicle_->vehicle;
    const btWheelInfo& info = v.getWheelInfo(index_);
    const btRigidBody& chassis = *body_->body_;
    const float steer = steerAngle * mathf::kDeg2Rad;
    const btMatrix3x3& basis = chassis.getWorldTransform().getBasis();
    const Vec3 n = fromBt(info.m_raycastInfo.m_contactNormalWS).normalized();
    // Steering swings +Z towards +X: 0 degrees gives (0, 0, 1), 90 degrees gives (1, 0, 0) before
    // the chassis rotation.
    Vec3 fwd = fromBt(basis * btVector3(std::sin(steer), 0, std::cos(steer)));
    fwd = Vec3::projectOnPlane(fwd, n).normalized();
    const Vec3 side = Vec3::cross(n, fwd).normalized();  // to the right of the rolling direction
    const btVector3 rel = info.m_raycastInfo.m_contactPointWS - chassis.getCenterOfMassPosition();
    const Vec3 vel = fromBt(chassis.getVelocityInLocalPoint(rel));
    // The hard point is where Bullet started this wheel's ray, which is the key castRay logged.
    hit.collider = body_->vehicle_->raycaster->colliderFrom(info.m_raycastInfo.m_hardPointWS);
    hit.point = fromBt(info.m_raycastInfo.m_contactPointWS);
    hit.normal = n;
    hit.forwardDir = fwd;
    hit.sidewaysDir = side;
    hit.force = info.m_wheelsSuspensionForce;
    // Bullet's skid info is 1 at full grip, so 0.75 becomes a slip of 0.25.
    hit.forwardSlip = std::clamp(1.0f - info.m_skidInfo, 0.0f, 1.0f);
    hit.sidewaysSlip = Vec3::dot(vel, side);
    return true;
}

void WheelCollider::getWorldPose(Vec3& position, Quat& rotation) const {
    if (!body_ || !body_->vehicle_ || index_ < 0) {
        position = transform().transformPoint(center);
        rotation = transform().rotation();
        return;
    }
    btRaycastVehicle& v = *body_->vehicle_->vehicle;
    // False takes the chassis's simulated transform rather than the interpolated one of its motion
    // state.
    v.updateWheelTransform(index_, false);
    const btTransform& t = v.getWheelInfo(index_).m_worldTransform;
    position = fromBt(t.getOrigin());
    rotation = fromBt(t.getRotation()).normalized();
}

}  // namespace engine
