#pragma once

// Poses composed four lanes at a time: settling poses is most of what a skeleton costs after
// it moved. Each lane does the operations of the scalar formulas (Quat and Vec3) in their
// order, a subtraction as the addition of the negated term, which IEEE arithmetic defines it
// to be; x86-64 fuses no multiply-add unless asked to. So the poses are the same to the bit.
// Only where SSE2 is; elsewhere callers keep the scalar formulas.
#if defined(__SSE2__)
#include <emmintrin.h>

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine::poselanes {

template <int X, int Y, int Z, int W>
inline __m128 lanes(__m128 a) {
    return _mm_shuffle_ps(a, a, _MM_SHUFFLE(W, Z, Y, X));
}

inline __m128 load3(const Vec3& v) {
    const __m128 xy = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x));
    return _mm_movelh_ps(xy, _mm_load_ss(&v.z));
}

inline void store3(Vec3& v, __m128 a) {
    _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), a);
    _mm_store_ss(&v.z, _mm_movehl_ps(a, a));
}

inline Vec3 vec3(__m128 a) {
    Vec3 v;
    store3(v, a);
    return v;
}

inline __m128 load4(const Quat& q) {
    return _mm_loadu_ps(&q.x);
}

inline Quat quat(__m128 a) {
    Quat q;
    _mm_storeu_ps(&q.x, a);
    return q;
}

/// Vec3::cross of the first three lanes.
inline __m128 cross(__m128 a, __m128 b) {
    return _mm_sub_ps(_mm_mul_ps(lanes<1, 2, 0, 3>(a), lanes<2, 0, 1, 3>(b)),
                      _mm_mul_ps(lanes<2, 0, 1, 3>(a), lanes<1, 2, 0, 3>(b)));
}

/// Quat * Quat.
inline __m128 turnQuat(__m128 a, __m128 b) {
    const __m128 negateW = _mm_castsi128_ps(_mm_set_epi32(int(0x80000000u), 0, 0, 0));
    const __m128 t1 = _mm_mul_ps(lanes<3, 3, 3, 3>(a), b);
    const __m128 t2 = _mm_mul_ps(lanes<0, 1, 2, 0>(a), lanes<3, 3, 3, 0>(b));
    const __m128 t3 = _mm_mul_ps(lanes<1, 2, 0, 1>(a), lanes<2, 0, 1, 1>(b));
    const __m128 t4 = _mm_mul_ps(lanes<2, 0, 1, 2>(a), lanes<1, 2, 0, 2>(b));
    const __m128 r = _mm_add_ps(_mm_add_ps(t1, _mm_xor_ps(t2, negateW)), _mm_xor_ps(t3, negateW));
    return _mm_sub_ps(r, t4);
}

/// Quat * Vec3: v + 2w (q x v) + q x 2 (q x v).
inline __m128 turnVector(__m128 q, __m128 v) {
    const __m128 t = _mm_mul_ps(cross(q, v), _mm_set1_ps(2.0f));
    return _mm_add_ps(_mm_add_ps(v, _mm_mul_ps(t, lanes<3, 3, 3, 3>(q))), cross(q, t));
}

/// Transform's safe division of the first three lanes: a lane whose divisor is within 1e-12
/// of zero (or NaN) gives +0, the others the quotient.
inline __m128 divideSafely(__m128 v, __m128 s) {
    const __m128 magnitude = _mm_andnot_ps(_mm_set1_ps(-0.0f), s);
    const __m128 usable = _mm_cmpgt_ps(magnitude, _mm_set1_ps(1e-12f));
    return _mm_and_ps(usable, _mm_div_ps(v, s));
}

}  // namespace engine::poselanes

#endif
