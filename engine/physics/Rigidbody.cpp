/*
 * Keeps the physics settings of a game object and carries them over to a Bullet body while it has
 * one. Setters store the value first, so it survives without a body, and then push it through
 * applyMotionSettings, directly to Bullet, or through the PhysicsWorld when the mass layout or
 * kind of body changes. State getters read the live body and fall back to the stored values or the
 * transform. Enabling joins the world; disabling and destruction leave it. The force methods act
 * only on a dynamic body and wake it, since Bullet does not move a sleeping one.
 */
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/VehicleRaycaster.h"

namespace engine {

namespace {

bool finite(float v) {
    return std::isfinite(v);
}

}  // namespace

Rigidbody::Rigidbody() = default;

// The velocities come through the getters, so a copy of a moving body takes its live speed rather
// than the last one set. The world, the Bullet body, the colliders and pending moves are not
// copied: the copy joins a world through its own onEnable.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass_(o.mass_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      interpolation_(o.interpolation_),
      constraints_(o.constraints_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      maxAngularVelocity_(o.maxAngularVelocity_),
      sleepDelay_(o.sleepDelay_),
      sleepLinear_(o.sleepLinear_),
      sleepAngular_(o.sleepAngular_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()),
      centerOfMass_(o.centerOfMass_),
      centerOfMassSet_(o.centerOfMassSet_) {}

Rigidbody::~Rigidbody() {
    // The flag tells destruction from disabling, where onDisable passes false.
    if (world_) world_->removeBody(*this, true);
}

// Null while the game object has no engine, so callers test the result before they log.
Log* Rigidbody::logger() const {
    Engine* e = gameObject().engine();
    return e ? &e->log() : nullptr;
}

void Rigidbody::onEnable() {
    if (auto* w = engine().system<PhysicsWorld>()) w->addBody(*this);
}

void Rigidbody::onDisable() {
    if (world_) world_->removeBody(*this, false);
}

// ---------------------------------------------------------------- settings

void Rigidbody::setMass(float kg) {
    // The first comparison is negated so that NaN, which fails every comparison, enters the branch
    // too. std::clamp would hand NaN back unchanged, hence the separate fallback to 1 kg; an
    // infinite mass becomes kMaxMass.
    if (!(kg >= kMinMass) || kg > kMaxMass) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': mass {1} kg clamped to [{2}, {3}]", gameObject().name(),
                       kg, kMinMass, kMaxMass);
        kg = std::isnan(kg) ? 1.0f : std::clamp(kg, kMinMass, kMaxMass);
    }
    mass_ = kg;
    if (world_) {
        world_->rebuildCompound(*this);  // the inertia follows the mass
        world_->bodyChanged(*this);
    }
}

void Rigidbody::setUseGravity(bool on) {
    // Leaving early keeps a repeated call from waking a body at rest.
    if (on == useGravity_) return;
    useGravity_ = on;
    if (world_) {
        applyMotionSettings();
        body_->activate(true);
    }
}

void Rigidbody::setIsKinematic(bool on) {
    if (on == isKinematic_) return;
    isKinematic_ = on;
    if (world_) world_->bodyChanged(*this);
}

void Rigidbody::setSleepDelay(float seconds) {
    // NaN turns into the longest delay, so a bad value delays sleep instead of bringing it on at
    // once.
    sleepDelay_ = std::isnan(seconds) ? kMaxSleepDelay : std::clamp(seconds, 0.0f, kMaxSleepDelay);
}

void Rigidbody::setSleepSpeeds(float linear, float angular) {
    sleepLinear_ =
        std::isnan(linear) ? kSleepLinearSpeed : std::clamp(linear, 0.0f, kMaxSleepLinearSpeed);
    sleepAngular_ =
        std::isnan(angular) ? kSleepAngularSpeed : std::clamp(angular, 0.0f, kMaxSleepAngularSpeed);
    if (body_) body_->setSleepingThresholds(sleepLinear_, sleepAngular_);
}

bool Rigidbody::freezeRotation() const {
    // True only when all bits of the mask are set: a body frozen about just some of its axes reads
    // as false.
    return (uint32_t(constraints_) & uint32_t(RigidbodyConstraints::FreezeRotation)) ==
           uint32_t(RigidbodyConstraints::FreezeRotation);
}

void Rigidbody::setFreezeRotation(bool on) {
    // Position constraints survive, but turning the freeze off also clears rotation axes that were
    // frozen one by one.
    uint32_t c = uint32_t(constraints_) & ~uint32_t(RigidbodyConstraints::FreezeRotation);
    if (on) c |= uint32_t(RigidbodyConstraints::FreezeRotation);
    setConstraints(RigidbodyConstraints(c));
}

void Rigidbody::setConstraints(RigidbodyConstraints c) {
    constraints_ = c;
    if (world_) applyMotionSettings();
}

void Rigidbody::setDrag(float d) {
    // Drag is a decay rate per second: 1 leaves exp(-1), about 37% of the speed, after one second.
    // Negative, NaN and infinite values become 0, which is no drag.
    drag_ = finite(d) ? std::max(d, 0.0f) : 0.0f;
    if (world_) applyMotionSettings();
}

void Rigidbody::setAngularDrag(float d) {
    angularDrag_ = finite(d) ? std::max(d, 0.0f) : 0.0f;
    if (world_) applyMotionSettings();
}

void Rigidbody::setMaxAngularVelocity(float radPerSecond) {
    maxAngularVelocity_ = finite(radPerSecond) ? std::max(radPerSecond, 0.0f) : 0.0f;
}

// Writes all motion settings to the Bullet body anew, so it can be called after any change, in any
// number. The order inside matters: mass comes before the collision flags and gravity, which
// depend on it, and the world inertia comes last. Side effect: a sleeping dynamic body wakes.
void Rigidbody::applyMotionSettings() {
    if (!body_) return;
    btRigidBody& r = *body_;
    const float mass = std::clamp(mass_, kMinMass, kMaxMass);
    if (isKinematic_) {
        r.setMassProps(0, btVector3(0, 0, 0));
    } else {
        // Frozen axes of a compound with zero inertia would divide by zero: keep it positive.
        Vec3 i = inertia_;
        // The comparison is false for NaN as well, so zero, negative and NaN inertia all become
        // 1e-9. addTorque relies on this when it inverts the inverse tensor.
        auto pos = [](float v) { return v > 1e-9f ? v : 1e-9f; };
        r.setMassProps(mass, btVector3(pos(i.x), pos(i.y), pos(i.z)));
    }
    // Has to follow setMassProps, which marks a body of zero mass as static; cleared earlier, that
    // mark would come back on a kinematic body.
    int flags = r.getCollisionFlags() &
                ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT |
                  btCollisionObject::CF_NO_CONTACT_RESPONSE);
    if (isKinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    // A body without colliders has nothing to push with, so contacts get no response.
    if (members_.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    r.setCollisionFlags(flags);

    const bool gravity = useGravity_ && !isKinematic_;
    // The flag keeps Bullet's world from writing its own gravity over the zero set below when the
    // body is added or the world's gravity changes.
    r.setFlags(gravity ? r.getFlags() & ~BT_DISABLE_WORLD_GRAVITY
                       : r.getFlags() | BT_DISABLE_WORLD_GRAVITY);
    r.setGravity(gravity && world_ ? toBt(world_->gravity()) : btVector3(0, 0, 0));
    // Bullet damps as v * (1 - d)^t; exp(-drag t) needs d = 1 - exp(-drag).
    r.setDamping(1 - std::exp(-drag_), 1 - std::exp(-angularDrag_));
    // Bullet multiplies forces and impulses by these factors per world axis, so 0 takes away the
    // push along a frozen axis and 1 leaves it whole.
    auto axis = [this](RigidbodyConstraints bit) {
        return hasConstraint(constraints_, bit) ? 0.0f : 1.0f;
    };
    r.setLinearFactor(btVector3(axis(RigidbodyConstraints::FreezePositionX),
                                axis(RigidbodyConstraints::FreezePositionY),
                                axis(RigidbodyConstraints::FreezePositionZ)));
    r.setAngularFactor(btVector3(axis(RigidbodyConstraints::FreezeRotationX),
                                 axis(RigidbodyConstraints::FreezeRotationY),
                                 axis(RigidbodyConstraints::FreezeRotationZ)));
    r.setSleepingThresholds(sleepLinear_, sleepAngular_);
    if (isKinematic_) {
        r.setLinearVelocity(btVector3(0, 0, 0));
        r.setAngularVelocity(btVector3(0, 0, 0));
        // Forced, and never asleep: a kinematic body is moved from outside, and Bullet would
        // otherwise put it to sleep for having no velocity.
        r.forceActivationState(DISABLE_DEACTIVATION);
    } else if (r.getActivationState() == DISABLE_DEACTIVATION ||
               r.getActivationState() == ISLAND_SLEEPING) {
        // An ordinary state change is ignored while DISABLE_DEACTIVATION is set, so a body that
        // stops being kinematic needs the forced one to be able to sleep again. activate then
        // restarts its sleep timer.
        r.forceActivationState(ACTIVE_TAG);
        r.activate(true);
    }
    // Fast small bodies (grenades, shells) sweep instead of tunnelling through thin walls.
    if (!members_.empty() && compound_) {
        // Bounds in the body's own frame do not depend on its rotation. With a smallest side of
        // 0.2, sweeping starts once a step moves the body more than 0.1, with a sphere of radius
        // 0.04. The floor of 0.01 matters for flat shapes, because a threshold of 0 turns the
        // sweep off.
        btVector3 lo, hi;
        compound_->getAabb(btTransform::getIdentity(), lo, hi);
        const btVector3 size = hi - lo;
        const float smallest = std::max(std::min({size.x(), size.y(), size.z()}), 0.01f);
        r.setCcdMotionThreshold(smallest * 0.5f);
        r.setCcdSweptSphereRadius(smallest * 0.2f);
    }
    // setMassProps changes only the local inertia; the world tensor that torques use is derived
    // from it here.
    r.updateInertiaTensor();
}

// ---------------------------------------------------------------- state

Vec3 Rigidbody::velocity() const {
    return body_ ? fromBt(body_->getLinearVelocity()) : velocity_;
}

void Rigidbody::setVelocity(const Vec3& v) {
    if (!isFinite(v)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN velocity refused", gameObject().name());
        return;
    }
    // Stored even when the body is kinematic or absent, though only a dynamic body receives it
    // now.
    velocity_ = v;
    if (body_ && !isKinematic_) {
        body_->setLinearVelocity(toBt(v));
        body_->activate(true);
    }
}

Vec3 Rigidbody::angularVelocity() const {
    return body_ ? fromBt(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
    if (!isFinite(w)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN angular velocity refused", gameObject().name());
        return;
    }
    angularVelocity_ = w;
    if (body_ && !isKinematic_) {
        body_->setAngularVelocity(toBt(w));
        body_->activate(true);
    }
}

Vec3 Rigidbody::getPointVelocity(const Vec3& worldPoint) const {
    // Without a body the spin is left out. With one, Bullet adds w x r, where r runs from the
    // centre of mass in world axes: a spin of (0, 0, 2) at r = (1, 0, 0) adds (0, 2, 0).
    if (!body_) return velocity_;
    return fromBt(
        body_->getVelocityInLocalPoint(toBt(worldPoint) - body_->getCenterOfMassPosition()));
}

Vec3 Rigidbody::centerOfMass() const {
    // The centre the body really uses, which can differ from the requested one when none was set.
    return body_ ? appliedCenterOfMass_ : centerOfMass_;
}

void Rigidbody::setCenterOfMass(const Vec3& local) {
    if (!isFinite(local)) return;
    centerOfMass_ = local;
    // A flag of its own is needed because (0, 0, 0) is a valid centre to ask for.
    centerOfMassSet_ = true;
    // Bullet keeps a body's origin at its centre of mass, so moving the centre means placing the
    // shapes anew around it.
    if (world_) world_->rebuildCompound(*this);
}

void Rigidbody::resetCenterOfMass() {
    centerOfMassSet_ = false;
    if (world_) world_->rebuildCompound(*this);
}

Vec3 Rigidbody::worldCenterOfMass() const {
    if (body_) return fromBt(body_->getCenterOfMassPosition());
    return transform().position() + transform().rotation() * centerOfMass_;
}

Vec3 Rigidbody::inertiaTensor() const {
    return inertia_;
}

// Bullet's transform sits at the centre of mass, so the rotated offset is taken off to get back to
// the object's origin. With the centre at (0, 1, 0), a quarter turn about z and a Bullet origin of
// (5, 3, 0), the offset becomes (-1, 0, 0) and the result (6, 3, 0).
Vec3 Rigidbody::position() const {
    if (!body_) return transform().position();
    return fromBt(body_->getWorldTransform().getOrigin()) -
           fromBt(body_->getWorldTransform().getRotation()) * appliedCenterOfMass_;
}

Quat Rigidbody::rotation() const {
    return body_ ? fromBt(body_->getWorldTransform().getRotation()) : transform().rotation();
}

bool Rigidbody::isSleeping() const {
    return body_ && !isKinematic_ && !body_->isActive();
}

void Rigidbody::wakeUp() {
    if (body_) body_->activate(true);
}

void Rigidbody::sleep() {
    if (!body_ || isKinematic_) return;
    // Velocities are cleared first, or the body would resume its old motion on waking.
    body_->setLinearVelocity(btVector3(0, 0, 0));
    body_->setAngularVelocity(btVector3(0, 0, 0));
    body_->setActivationState(ISLAND_SLEEPING);
}

// ---------------------------------------------------------------- forces

Vec3 Rigidbody::toWorld(const Vec3& v) const {
    return rotation() * v;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
    if (!isFinite(force)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN force refused", gameObject().name());
        return;
    }
    if (!body_ || isKinematic_) return;
    // Clamped as in applyMotionSettings, so the mass multiplied in below cancels the one Bullet
    // divides by: an acceleration of 3 on 2 kg is applied as a force of 6.
    const float mass = std::clamp(mass_, kMinMass, kMaxMass);
    const btVector3 f = toBt(force);
    // Force and Acceleration add up until the next simulation step; Impulse and VelocityChange
    // alter the velocity at once.
    switch (mode) {
        case ForceMode::Force:
            body_->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            body_->applyCentralForce(f * mass);
            break;
        case ForceMode::Impulse:
            body_->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            body_->applyCentralImpulse(f * mass);
            break;
    }
    body_->activate(true);
}

void Rigidbody::addRelativeForce(const Vec3& force, ForceMode mode) {
    addForce(toWorld(force), mode);
}

void Rigidbody::addTorque(const Vec3& torque, ForceMode mode) {
    if (!isFinite(torque)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN torque refused", gameObject().name());
        return;
    }
    if (!body_ || isKinematic_) return;
    btVector3 t = toBt(torque);
    // Bullet multiplies a torque by the inverse world inertia, so multiplying by the inertia first
    // leaves the requested angular change.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
        // Mass-free modes: scale by the inertia about the world axes.
        btMatrix3x3 inertia = body_->getInvInertiaTensorWorld().inverse();
        t = inertia * t;
    }
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyTorque(t);
    else
        body_->applyTorqueImpulse(t);
    body_->activate(true);
}

void Rigidbody::addRelativeTorque(const Vec3& torque, ForceMode mode) {
    addTorque(toWorld(torque), mode);
}

void Rigidbody::addForceAtPosition(const Vec3& force, const Vec3& position, ForceMode mode) {
    if (!isFinite(force) || !isFinite(position)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN force or position refused", gameObject().name());
        return;
    }
    if (!body_ || isKinematic_) return;
    const float mass = std::clamp(mass_, kMinMass, kMaxMass);
    // The lever arm from the centre of mass decides the spin: a force of (0, 10, 0) at (2, 0, 0)
    // from it adds a torque of (0, 0, 20).
    const btVector3 rel = toBt(position) - body_->getCenterOfMassPosition();
    btVector3 f = toBt(force);
    // Only the mass is cancelled here; the spin still depends on the inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f *= mass;
    if (mode == ForceMode::Force || mode == ForceMode::Acceleration)
        body_->applyForce(f, rel);
    else
        body_->applyImpulse(f, rel);
    body_->activate(true);
}

void Rigidbody::addExplosionForce(float force, const Vec3& position, float radius,
                                  float upwardsModifier, ForceMode mode) {
    if (!finite(force) || !isFinite(position) || !finite(radius) || !finite(upwardsModifier)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN explosion refused", gameObject().name());
        return;
    }
    if (!body_ || isKinematic_) return;
    const Vec3 center = worldCenterOfMass();
    // Distance from the blast to the body's nearest surface (its centre without colliders).
    float distance = (center - position).length();
    for (const Collider* c : members_)
        distance = std::min(distance, (c->closestPoint(position) - position).length());
    float scale = 1;
    // A radius of 0 or less means unlimited reach at full strength. Otherwise the push fades
    // linearly: at distance 3 with radius 12 the scale is 0.75, and at the radius it is 0.
    if (radius > 0) {
        if (distance > radius) return;
        scale = 1 - distance / radius;
    }
    // The modifier lowers the apparent blast point for the direction alone, not for the distance.
    // A blast 2 to the side at the same height with a modifier of 2 pushes along (2, 2, 0), 45
    // degrees upward.
    Vec3 dir = center - (position - Vec3::up() * upwardsModifier);
    // A blast point at the centre gives no direction to normalize, so the push goes straight up.
    dir = dir.sqrLength() > 1e-12f ? dir.normalized() : Vec3::up();
    addForce(dir * (force * scale), mode);
}

void Rigidbody::movePosition(const Vec3& position) {
    if (!isFinite(position)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN position refused", gameObject().name());
        return;
    }
    moveTarget_ = position;
    // movePending_ says that some move waits, the other flag which part of it, so position and
    // rotation can be requested separately. A later call replaces the earlier target.
    movePending_ = movePositionSet_ = true;
    if (!world_) transform().setPosition(position);
}

void Rigidbody::moveRotation(const Quat& rotation) {
    if (!isFinite(rotation)) {
        if (Log* l = logger())
            l->warning("Rigidbody on '{0}': NaN rotation refused", gameObject().name());
        return;
    }
    // Normalized because a quaternion of another length would not be a pure rotation.
    moveRotationTarget_ = rotation.normalized();
    movePending_ = moveRotationSet_ = true;
    if (!world_) transform().setRotation(moveRotationTarget_);
}

}  // namespace engine
