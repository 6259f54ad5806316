#include "engine/core/Transform.h"

#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/core/GameObject.h"

namespace engine {

namespace {

#if defined(__SSE2__)
// A pose composed four lanes at a time: settling poses is most of what a skeleton costs after
// it moved. Each lane does the operations of the scalar formulas (Quat and Vec3) in their
// order, a subtraction as the addition of the negated term, which IEEE arithmetic defines it
// to be; x86-64 fuses no multiply-add unless asked to. So the poses are the same to the bit.
#define KESTREL_POSE_LANES 1

template <int X, int Y, int Z, int W>
__m128 lanes(__m128 a) {
    return _mm_shuffle_ps(a, a, _MM_SHUFFLE(W, Z, Y, X));
}

__m128 load3(const Vec3& v) {
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

void store3(Vec3& v, __m128 a) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), a);
    _mm_store_ss(&v.z, _mm_movehl_ps(a, a));
}

__m128 load4(const Quat& q) {
    return _mm_loadu_ps(&q.x);
}

/// Vec3::cross of the first three lanes.
__m128 cross(__m128 a, __m128 b) {
    return _mm_sub_ps(_mm_mul_ps(lanes<1, 2, 0, 3>(a), lanes<2, 0, 1, 3>(b)),
                      _mm_mul_ps(lanes<2, 0, 1, 3>(a), lanes<1, 2, 0, 3>(b)));
}

/// Quat * Quat.
__m128 turnQuat(__m128 a, __m128 b) {
    const __m128 negateW = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    const __m128 t1 = _mm_mul_ps(lanes<3, 3, 3, 3>(a), b);
    const __m128 t2 = _mm_mul_ps(lanes<0, 1, 2, 0>(a), lanes<3, 3, 3, 0>(b));
    const __m128 t3 = _mm_mul_ps(lanes<1, 2, 0, 1>(a), lanes<2, 0, 1, 1>(b));
    const __m128 t4 = _mm_mul_ps(lanes<2, 0, 1, 2>(a), lanes<1, 2, 0, 2>(b));
    const __m128 r = _mm_add_ps(_mm_add_ps(t1, _mm_xor_ps(t2, negateW)), _mm_xor_ps(t3, negateW));
    return _mm_sub_ps(r, t4);
}

/// Quat * Vec3: v + 2w (q x v) + q x 2 (q x v).
__m128 turnVector(__m128 q, __m128 v) {
    const __m128 t = _mm_mul_ps(cross(q, v), _mm_set1_ps(2.0f));
    return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, lanes<3, 3, 3, 3>(q))), cross(q, t));
}

/// safeDivide of the first three lanes: a lane whose divisor is within 1e-12 of zero (or NaN)
/// gives +0, the others the quotient.
__m128 divideSafely(__m128 v, __m128 s) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), s);
    const __m128 usable = _mm_cmpgt_ps(magnitude, _mm_set1_ps(1e-12f));
    return _mm_and_ps(usable, _mm_div_ps(v, s));
}
#else
Vec3 safeDivide(const Vec3& v, const Vec3& s) {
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
    ownVersion_ = was - (p ? p->version() : 0);
    markDirty(true);
}

void Transform::refresh() const {
    if (!dirty_) return;
    if (const Transform* p = parent()) {
        if (p->dirty_) p->refresh();
#ifdef KESTREL_POSE_LANES
        const __m128 rotation = load4(p->worldRotation_), scale = load3(p->worldScale_);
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
    localRotation_ = q.normalized();
    markDirty();
}

void Transform::setLocalScale(const Vec3& s) {
    localScale_ = s;
    markDirty();
}

void Transform::setPosition(const Vec3& p) {
    const Transform* par = parent();
    setLocalPosition(par ? par->inverseTransformPoint(p) : p);
}

void Transform::setRotation(const Quat& q) {
    const Transform* par = parent();
    setLocalRotation(par ? localRotationUnder(par->rotation(), q) : q);
}

void Transform::setPositionAndRotation(const Vec3& p, const Quat& q) {
    setPosition(p);
    setRotation(q);
}

void Transform::setForward(const Vec3& direction) {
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
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void Transform::translate(const Vec3& v, Space space) {
    setPosition(position() + (space == Space::Self ? transformDirection(v) : v));
}

}  // namespace engine
