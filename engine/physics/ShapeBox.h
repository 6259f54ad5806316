// The world box of a collider's own shape, as the shape's getAabb gives it, without the virtual
// call into Bullet for the primitives most moved colliders are. Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <BulletCollision/CollisionShapes/btCapsuleShape.h>
#include <BulletCollision/CollisionShapes/btSphereShape.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

#if defined(__SSE2__)
/// btTransformAabb's box of the half extents `half` (lanes x, y, z) turned and moved by `t`:
/// each axis's reach |b0|*h0 + |b1|*h1 + |b2|*h2 summed in that order, the fourth lanes zero.
inline void turnedBox(const btTransform& t, __m128 half, btVector3& lo, btVector3& hi) {
    const btMatrix3x3& b = t.getBasis();
    const __m128 absMask = _mm_castsi128_ps(_mm_set1_epi32(0x7fffffff));
    const __m128 xyzMask = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
    // The basis's columns, from its rows.
    const __m128 r0 = _mm_loadu_ps(b[0].m_floats), r1 = _mm_loadu_ps(b[1].m_floats);
    const __m128 r2 = _mm_loadu_ps(b[2].m_floats), r3 = _mm_setzero_ps();
    const __m128 t0 = _mm_unpacklo_ps(r0, r1), t1 = _mm_unpacklo_ps(r2, r3);
    const __m128 t2 = _mm_unpackhi_ps(r0, r1), t3 = _mm_unpackhi_ps(r2, r3);
    const __m128 c0 = _mm_and_ps(_mm_movelh_ps(t0, t1), absMask);
    const __m128 c1 = _mm_and_ps(_mm_movehl_ps(t1, t0), absMask);
    const __m128 c2 = _mm_and_ps(_mm_movelh_ps(t2, t3), absMask);
    const __m128 reach = _mm_add_ps(_mm_add_ps(_mm_mul_ps(c0, _mm_shuffle_ps(half, half, 0x00)),
                                               _mm_mul_ps(c1, _mm_shuffle_ps(half, half, 0x55))),
                                    _mm_mul_ps(c2, _mm_shuffle_ps(half, half, 0xaa)));
    const __m128 centre = _mm_loadu_ps(t.getOrigin().m_floats);
    _mm_storeu_ps(lo.m_floats, _mm_and_ps(_mm_sub_ps(centre, reach), xyzMask));
    _mm_storeu_ps(hi.m_floats, _mm_and_ps(_mm_add_ps(centre, reach), xyzMask));
}
#endif

/// `s.getAabb(t, lo, hi)`: for a box, capsule or sphere the same sums in the same order as
/// Bullet's own (so the same bits, every lane), for any other shape Bullet's call itself.
inline void shapeBox(const btCollisionShape& s, const btTransform& t, btVector3& lo,
                     btVector3& hi) {
    switch (s.getShapeType()) {
#if defined(__SSE2__)
        case BOX_SHAPE_PROXYTYPE: {
            const auto& box = static_cast<const btBoxShape&>(s);
            const __m128 dims = _mm_loadu_ps(box.getHalfExtentsWithoutMargin().m_floats);
            turnedBox(t, _mm_add_ps(dims, _mm_set1_ps(box.btBoxShape::getMargin())), lo, hi);
            return;
        }
        case CAPSULE_SHAPE_PROXYTYPE: {
            const auto& capsule = static_cast<const btCapsuleShape&>(s);
            const btScalar r = capsule.getRadius();
            alignas(16) btScalar half[4] = {r, r, r, 0};
            half[capsule.getUpAxis()] = r + capsule.getHalfHeight();
            turnedBox(t, _mm_load_ps(half), lo, hi);
            return;
        }
#endif
        case SPHERE_SHAPE_PROXYTYPE: {
            const btScalar r = static_cast<const btSphereShape&>(s).btSphereShape::getMargin();
            const btVector3 extent(r, r, r);
            lo = t.getOrigin() - extent;
            hi = t.getOrigin() + extent;
            return;
        }
        default:
            s.getAabb(t, lo, hi);
    }
}

}  // namespace engine
