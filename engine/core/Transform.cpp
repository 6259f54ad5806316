/*
 * Keeps a local pose and derives the world pose from it lazily. Setters write the local fields and
 * mark this transform and those below it dirty; the next read refreshes dirty parents first, then
 * combines and caches the result. World-space setters convert through the parent's world pose and
 * end in the local setters, so their changes pass through markDirty too. Conversions of points,
 * directions and vectors read the same cached pose.
 */
#include "engine/core/Transform.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/math/PoseLanes.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// Chooses the SSE2 branch of the #ifdef pairs below. Both branches work out the same formula, so a
// change to one needs the same change in the other.
#define KESTREL_POSE_LANES 1
using namespace poselanes;
#else
Vec3 safeDivide(const Vec3& v, const Vec3& s) {
    // An axis scaled to zero gives 0 instead of infinity or NaN: (4, 3, 2) by (2, 0, 1) is (2, 0,
    // 2).
    auto d = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
    return {d(v.x, s.x), d(v.y, s.y), d(v.z, s.z)};
}
#endif
}  // namespace

Transform* Transform::parent() const {
    GameObject* p = owner_->parent_;
    return p ? &p->transform_ : nullptr;
}

void Transform::markDirty(bool wholeTree) {
    // Every change shows in the version of this transform and all below it (version() sums
    // the chain), whether or not anyone read the pose in between.
    ++ownVersion_;
    // The descendants' own counters stay as they are. They take in this change when refresh sums
    // the chain again, which happens only if they are marked dirty.
    invalidate(wholeTree);
}

void Transform::invalidate(bool wholeTree) {
    // Below a dirty transform everything is dirty already (reading a pose refreshes its
    // parents first), so repeated moves of a subtree nobody read cost nothing.
    if (dirty_ && !wholeTree) return;
    dirty_ = true;
    // A skeleton's leaves are most of its nodes: the children's flags are tested here, so
    // that a dirty child costs no call.
    for (const auto& child : owner_->children_) {
        Transform& t = child->transform_;
        if (!t.dirty_ || wholeTree) t.invalidate(wholeTree);
    }
}

void Transform::rebase(uint32_t was) {
    const Transform* p = parent();
    // Takes the new parent's share out beforehand; markDirty then adds the one. With `was` 7 and a
    // parent at 10 this holds -3 (unsigned wrap-around), then -2, and the sum reads 8.
    ownVersion_ = was - (p ? p->version() : 0);
    markDirty(true);
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (const Transform* p = parent()) {
        // Recurses up to the nearest clean ancestor; the parent's world fields are stale until
        // this returns.
        if (p->dirty_) p->refresh();
#ifdef KESTREL_POSE_LANES
        const __m128 rotation = load4(p->worldRotation_), scale = load3(p->worldScale_);
        // A four-float store would run over dirty_, which follows worldPosition_ directly.
        store3(worldPosition_,
               _mm_add_ps(load3(p->worldPosition_),
                          turnVector(rotation, _mm_mul_ps(scale, load3(localPosition_)))));
        _mm_storeu_ps(&worldRotation_.x, turnQuat(rotation, load4(localRotation_)));
        store3(worldScale_, _mm_mul_ps(scale, load3(localScale_)));
#else
        worldRotation_ = p->worldRotation_ * localRotation_;
        worldScale_ = Vec3::scale(p->worldScale_, localScale_);
        worldPosition_ =
            p->worldPosition_ + p->worldRotation_ * Vec3::scale(p->worldScale_, localPosition_);
#endif
        worldVersion_ = ownVersion_ + p->worldVersion_;
    } else {
        worldPosition_ = localPosition_;
        worldRotation_ = localRotation_;
        worldScale_ = localScale_;
        worldVersion_ = ownVersion_;
    }
    dirty_ = false;
}

void Transform::setLocalPosition(const Vec3& p) {
    localPosition_ = p;
    markDirty();
}

void Transform::setLocalRotation(const Quat& q) {
    // Products of rotations drift off unit length; normalising here stops the error building up
    // over many rotate calls.
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(const Vec3& p) {
    const Transform* par = parent();
    // Under an unturned parent at (5, 1, 0) with scale 2, the world point (9, 1, 0) becomes local
    // (2, 0, 0).
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    const Transform* par = parent();
    setLocalRotation(par ? localRotationUnder(par->rotation(), q) : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    // Both conversions depend on the parent alone, so neither call disturbs the other; the version
    // grows by two.
    setPosition(p);
    setRotation(q);
}

void Transform::setForward(const Vec3& direction) {
    // A direction shorter than 1e-6 gives no heading, so the rotation stays.
    if (direction.sqrLength() < 1e-12f) return;
    setRotation(Quat::lookRotation(direction, Vec3::up()));
}

Vec3 Transform::transformPoint(const Vec3& p) const {
    refresh();
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out,
           _mm_add_ps(load3(worldPosition_),
                      turnVector(load4(worldRotation_), _mm_mul_ps(load3(worldScale_), load3(p)))));
    return out;
#else
    return worldPosition_ + worldRotation_ * Vec3::scale(worldScale_, p);
#endif
}

// Undoes transformPoint in reverse order: position off, turn back, then divide by the scale.
Vec3 Transform::inverseTransformPoint(const Vec3& p) const {
    refresh();
#ifdef KESTREL_POSE_LANES
    // setPosition comes through here: a moved child of a moved parent pays it every time.
    Vec3 out;
    store3(out, divideSafely(turnVector(load4(worldRotation_.inverse()),
                                        _mm_sub_ps(load3(p), load3(worldPosition_))),
                             load3(worldScale_)));
    return out;
#else
    return safeDivide(worldRotation_.inverse() * (p - worldPosition_), worldScale_);
#endif
}

// Needs no refresh() of its own, as rotation() settles a dirty pose.
Vec3 Transform::transformDirection(const Vec3& d) const {
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out, turnVector(load4(rotation()), load3(d)));
    return out;
#else
    return rotation() * d;
#endif
}

Vec3 Transform::inverseTransformDirection(const Vec3& d) const {
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out, turnVector(load4(rotation().inverse()), load3(d)));
    return out;
#else
    return rotation().inverse() * d;
#endif
}

Vec3 Transform::transformVector(const Vec3& v) const {
    refresh();
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out, turnVector(load4(worldRotation_), _mm_mul_ps(load3(worldScale_), load3(v))));
    return out;
#else
    return worldRotation_ * Vec3::scale(worldScale_, v);
#endif
}

Vec3 Transform::inverseTransformVector(const Vec3& v) const {
    refresh();
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out,
           divideSafely(turnVector(load4(worldRotation_.inverse()), load3(v)), load3(worldScale_)));
    return out;
#else
    return safeDivide(worldRotation_.inverse() * v, worldScale_);
#endif
}

// Repeats the sum refresh takes for the world position; changing the order of operations in one
// alone would make their results differ in the last bits.
Vec3 Transform::composePoint(const Vec3& position, const Quat& rotation, const Vec3& scale,
                             const Vec3& local) {
#ifdef KESTREL_POSE_LANES
    Vec3 out;
    store3(out, _mm_add_ps(load3(position),
                           turnVector(load4(rotation), _mm_mul_ps(load3(scale), load3(local)))));
    return out;
#else
    return position + rotation * Vec3::scale(scale, local);
#endif
}

Quat Transform::composeRotation(const Quat& parent, const Quat& local) {
#ifdef KESTREL_POSE_LANES
    Quat out;
    _mm_storeu_ps(&out.x, turnQuat(load4(parent), load4(local)));
    return out;
#else
    return parent * local;
#endif
}

Quat Transform::localRotationUnder(const Quat& parent, const Quat& world) {
    // Solves parent * local = world for local; the inverse has to stand on the left because
    // rotations do not commute.
    return composeRotation(parent.inverse(), world);
}

Mat4 Transform::localToWorldMatrix() const {
    refresh();
    return Mat4::trs(worldPosition_, worldRotation_, worldScale_);
}

void Transform::lookAt(const Vec3& worldPoint, const Vec3& worldUp) {
    Vec3 dir = worldPoint - position();
    if (dir.sqrLength() < 1e-12f) return;  // looking at itself: keep the current rotation
    setRotation(Quat::lookRotation(dir, worldUp));
}

void Transform::lookAt(const Transform& target, const Vec3& worldUp) {
    lookAt(target.position(), worldUp);
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    Quat q = Quat::euler(eulerDegrees);
    // A turn multiplied on the right acts about the object's own axes, one on the left about the
    // world's. The world case goes through setRotation to allow for the parent.
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotate(const Vec3& axis, float degrees, Space space) {
    Quat q = Quat::angleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::rotateAround(const Vec3& point, const Vec3& axis, float degrees) {
    Quat q = Quat::angleAxis(degrees, axis);
    // Swings the offset from the pivot: half a turn about the up axis through the origin takes (0,
    // 0, 2) to (0, 0, -2). The next line turns the object by the same amount.
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::translate(const Vec3& v, Space space) {
    // Self turns `v` but does not scale it, so the length is in world units: a move of 1 under a
    // parent of scale 2 changes the local position by 0.5.
    setPosition(position() + (space == Space::Self ? transformDirection(v) : v));
}

}  // namespace engine
