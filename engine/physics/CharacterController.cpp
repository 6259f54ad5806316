#include "engine/physics/CharacterController.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionDispatch/btCollisionWorld.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/ShapeGeometry.h"

namespace engine {

namespace {

constexpr float kTiny = 1e-5f;  // m: shorter motions are no motion
constexpr int kDepenetrationPasses = 4;
constexpr float kMinPenetration = 1e-3f;  // m: shallower overlaps are left alone
/// The capsule's round bottom meets a step's edge at a slant; a short ray just past the
/// contact finds the surface's own slope: it starts this far above the contact (m) ...
constexpr float kProbeLift = 0.05f;
constexpr float kProbeInset = 0.02f;  ///< ... and this far beyond it, away from the capsule

}  // namespace

/// One move's sweeps: the capsule at `pos`, moved by sweeps that stop skinWidth short.
struct CharacterController::Sweep {
    CharacterController& self;
    PhysicsWorld& world;
    const btConvexShape& shape;
    btQuaternion rotation;
    PhysicsWorld::QueryFilter filter;
    float skin;
    std::vector<ControllerHit> hits;

    /// Moves `pos` by `delta` up to the first surface; returns it (pos stops skin short).
    std::optional<PhysicsWorld::SweepHit> go(Vec3& pos, const Vec3& delta) {
        const float len = delta.length();
        if (len < kTiny) return std::nullopt;
        const Vec3 dir = delta / len;
        const btTransform from(rotation, toBt(pos));
        const btTransform to(rotation, toBt(pos + dir * (len + skin)));
        std::optional<PhysicsWorld::SweepHit> hit =
            world.sweepClosest(shape, from, to, filter, true);
        if (!hit) {
            pos += delta;
            return std::nullopt;
        }
        const float reach = hit->fraction * (len + skin);
        pos += dir * std::clamp(reach - skin, 0.0f, len);
        if (reach - skin >= len) return std::nullopt;  // the surface lies beyond the motion
        ControllerHit h;
        h.controller = &self;
        h.collider = hit->collider;
        h.gameObject = &hit->collider->gameObject();
        h.point = hit->point;
        h.normal = hit->normal;
        h.moveDirection = dir;
        h.moveLength = len;
        hits.push_back(h);
        return hit;
    }
};

CharacterController::CharacterController(const CharacterController& o)
    : Behaviour<CharacterController, CapsuleShape>(o),
      slopeLimit(o.slopeLimit),
      stepOffset(o.stepOffset),
      skinWidth(o.skinWidth),
      minMoveDistance(o.minMoveDistance) {}

CollisionFlags CharacterController::move(const Vec3& motion) {
    if (!isFinite(motion)) {
        log().warning("CharacterController on '{0}': NaN motion ignored", gameObject().name());
        return flags_;
    }
    const float dt = time().deltaTime();
    Transform& tr = transform();
    const Vec3 offset = tr.position() - worldCenter();  // object origin from capsule centre
    if (motion.length() < std::max(minMoveDistance, 0.0f)) return flags_;
    PhysicsWorld* w = world();
    const auto* shape = static_cast<const btConvexShape*>(simulatedShape());
    if (!w || !shape || !object_) {
        // Outside a world nothing stops it.
        tr.setPosition(tr.position() + motion);
        velocity_ = dt > 0 ? motion / dt : Vec3::zero();
        flags_ = CollisionFlags::None;
        return flags_;
    }

    Sweep s{*this, *w, *shape, toBt(worldRotation()), {}, std::max(skinWidth, kMinSkin), {}};
    s.filter.layerMask = w->layerCollisionMask(gameObject().layer());
    s.filter.triggers = false;
    s.filter.excludeRoot = &gameObject();
    s.filter.self = this;

    const Vec3 start = worldCenter();
    Vec3 pos = start;

    // Pushed out of anything that moved into the capsule since the last move.
    for (int pass = 0; pass < kDepenetrationPasses; ++pass) {
        struct Push : btCollisionWorld::ContactResultCallback {
            PhysicsWorld* world;
            const PhysicsWorld::QueryFilter* filter;
            const btCollisionObject* me;
            btVector3 push{0, 0, 0};
            float deepest = 0;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int,
                                     int ia, const btCollisionObjectWrapper* b, int,
                                     int ib) override {
                const bool meFirst = a->getCollisionObject() == me;
                const btCollisionObject* other =
                    meFirst ? b->getCollisionObject() : a->getCollisionObject();
                Collider* c = PhysicsWorld::colliderOf(other, meFirst ? ib : ia);
                if (!c || !world->accepts(*c, *filter) || cp.getDistance() > -kMinPenetration)
                    return 0;
                const btVector3 n = meFirst ? cp.m_normalWorldOnB : -cp.m_normalWorldOnB;
                push += n * -cp.getDistance();
                deepest = std::max(deepest, -cp.getDistance());
                return 0;
            }
        } push;
        push.world = w;
        push.filter = &s.filter;
        push.me = object_.get();
        object_->setWorldTransform(btTransform(s.rotation, toBt(pos)));
        w->bulletWorld().contactTest(object_.get(), push);
        if (push.deepest <= 0) break;
        pos += fromBt(push.push);
    }

    const Vec3 up = Vec3::up();
    const float cosLimit = std::cos(std::clamp(slopeLimit, 0.0f, 90.0f) * mathf::kDeg2Rad);
    const float vertical = Vec3::dot(motion, up);
    const Vec3 horizontal = motion - up * vertical;
    const bool wasGrounded = isGrounded();
    CollisionFlags flags = CollisionFlags::None;
    float radius, halfSegment;
    dimensions(simulatedScale(), radius, halfSegment);
    // Contacts higher than a step above the feet are walls, whatever their slope (the
    // capsule's round bottom meets a step's edge at a walkable-looking slant).
    const float stepTop = Vec3::dot(start, up) - halfSegment - radius + std::max(stepOffset, 0.0f);

    // 1. Up: the motion's rise, and the step lift when walking on ground.
    const float rise = std::max(vertical, 0.0f);
    const float lift = wasGrounded && horizontal.length() > kTiny ? std::max(stepOffset, 0.0f) : 0;
    float lifted = 0;
    if (rise + lift > kTiny) {
        const Vec3 before = pos;
        if (auto hit = s.go(pos, up * (rise + lift)); hit && rise > 0 && hit->normal.y < 0)
            flags |= CollisionFlags::Above;
        lifted = std::max(0.0f, Vec3::dot(pos - before, up) - rise);
    }

    // 2. Along: slide the horizontal motion over walls and slopes.
    Vec3 remaining = horizontal;
    for (int i = 0; i < kMaxSlides && remaining.length() > kTiny; ++i) {
        const Vec3 target = pos + remaining;
        auto hit = s.go(pos, remaining);
        if (!hit) break;
        const Vec3 n = hit->normal;
        Vec3 rest = target - pos;
        if (n.y >= cosLimit && Vec3::dot(hit->point, up) <= stepTop + kTiny) {
            rest = Vec3::projectOnPlane(rest, n);  // walkable: follow the slope
        } else {
            flags |= CollisionFlags::Sides;
            Vec3 wall{n.x, 0, n.z};
            wall = wall.sqrLength() > kTiny ? wall.normalized() : n;
            rest -= wall * Vec3::dot(rest, wall);  // a wall: keep only the part along it
            rest -= up * std::max(0.0f, Vec3::dot(rest, up));
        }
        if (Vec3::dot(rest, horizontal) <= 0) break;  // into a corner: stop
        remaining = rest;
    }

    // 3. Down: undo the lift and apply the motion's fall; walkable ground holds, steeper
    // ground lets the rest of the fall slide along it.
    Vec3 down = up * -(lifted + std::max(-vertical, 0.0f));
    for (int i = 0; i < kMaxSlides && down.length() > kTiny; ++i) {
        const Vec3 target = pos + down;
        auto hit = s.go(pos, down);
        if (!hit) break;
        const Vec3 n = hit->normal;
        if (n.y >= cosLimit) {
            flags |= CollisionFlags::Below;
            break;
        }
        if (n.y <= 0) break;  // something overhanging: stop there
        Vec3 beyond = hit->point - pos;
        beyond.y = 0;
        const Vec3 probe =
            hit->point + up * kProbeLift +
            (beyond.sqrLength() > kTiny ? beyond.normalized() * kProbeInset : Vec3());
        auto surface = w->rayClosest(probe, Vec3::down(), 2 * kProbeLift, s.filter);
        if (surface && surface->normal.y >= cosLimit &&
            Vec3::dot(hit->point, up) <= stepTop + kTiny) {
            flags |= CollisionFlags::Below;  // standing on the edge of walkable ground
            break;
        }
        flags |= CollisionFlags::Sides;
        down = Vec3::projectOnPlane(target - pos, n);
    }

    object_->setWorldTransform(btTransform(s.rotation, toBt(pos)));
    object_->setInterpolationWorldTransform(object_->getWorldTransform());
    w->placeMoved(*this);
    tr.setPosition(pos + offset);
    tr.position();
    syncedVersion_ = tr.version();
    flags_ = flags;
    velocity_ = dt > 0 ? (pos - start) / dt : Vec3::zero();

    // Hits go out after the move: the callbacks may move, disable or destroy things.
    Ref<CharacterController> me = this;
    for (ControllerHit& h : s.hits) {
        std::vector<Ref<Component>> comps;
        for (const auto& c : gameObject().components())
            comps.emplace_back(c.get());
        for (Ref<Component>& c : comps)
            if (c && me) c->onControllerColliderHit(h);
        if (!me) break;
    }
    return flags_;
}

bool CharacterController::simpleMove(const Vec3& speed) {
    const float dt = time().deltaTime();
    const PhysicsWorld* w = world();
    const float g = w ? -w->gravity().y : -PhysicsWorld::kDefaultGravity.y;
    fallSpeed_ = isGrounded() ? g * dt : fallSpeed_ + g * dt;
    const Vec3 horizontal{std::isfinite(speed.x) ? speed.x : 0, 0,
                          std::isfinite(speed.z) ? speed.z : 0};
    move(horizontal * dt + Vec3::down() * (fallSpeed_ * dt));
    if (isGrounded()) fallSpeed_ = 0;
    return isGrounded();
}

}  // namespace engine
