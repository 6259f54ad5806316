// Four boxes laid out axis by axis, so that one box is tested against all four in a few
// steps: the sensors test every sight sphere's box against the box of every object it may
// see, each step. Internal to engine/physics.
#pragma once

#include <LinearMath/btVector3.h>

#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
#include <emmintrin.h>
#define KESTREL_FOUR_BOXES_SSE 1
#endif

namespace engine {

class FourBoxes {
public:
    /// Box `i` (0-3); a box never set is the origin's point.
    void set(int i, const btVector3& lo, const btVector3& hi) {
        for (int a = 0; a < 3; ++a) {
            lo_[a][i] = lo[a];
            hi_[a][i] = hi[a];
        }
    }
    btScalar lo(int axis, int i) const { return lo_[axis][i]; }
    btScalar hi(int axis, int i) const { return hi_[axis][i]; }
#if KESTREL_FOUR_BOXES_SSE
    __m128 lo(int axis) const {
        return _mm_load_ps(lo_[axis]);
    }
    __m128 hi(int axis) const {
        return _mm_load_ps(hi_[axis]);
    }
#endif

    /// A box to test against many blocks of four, made ready once.
    struct Probe {
#if KESTREL_FOUR_BOXES_SSE
        Probe(const btVector3& lo, const btVector3& hi)
            : loX(_mm_set1_ps(lo.x())),
              loY(_mm_set1_ps(lo.y())),
              loZ(_mm_set1_ps(lo.z())),
              hiX(_mm_set1_ps(hi.x())),
              hiY(_mm_set1_ps(hi.y())),
              hiZ(_mm_set1_ps(hi.z())) {}
        __m128 loX, loY, loZ, hiX, hiY, hiZ;
#else
        Probe(const btVector3& lo, const btVector3& hi) : lo(lo), hi(hi) {}
        btVector3 lo, hi;
#endif
    };

    /// Bit i set where box i meets the box `lo`-`hi`: on every axis neither lies wholly
    /// past the other (touching faces meet; a NaN meets nothing).
    int meeting(const btVector3& lo, const btVector3& hi) const {
        return meeting(Probe(lo, hi));
    }
    int meeting(const Probe& p) const {
#if KESTREL_FOUR_BOXES_SSE
        const __m128 x = _mm_and_ps(_mm_cmple_ps(lo(0), p.hiX), _mm_cmpge_ps(hi(0), p.loX));
        const __m128 y = _mm_and_ps(_mm_cmple_ps(lo(1), p.hiY), _mm_cmpge_ps(hi(1), p.loY));
        const __m128 z = _mm_and_ps(_mm_cmple_ps(lo(2), p.hiZ), _mm_cmpge_ps(hi(2), p.loZ));
        return _mm_movemask_ps(_mm_and_ps(_mm_and_ps(x, y), z));
#else
        int bits = 0;
        for (int i = 0; i < 4; ++i)
            if (lo_[0][i] <= p.hi.x() && hi_[0][i] >= p.lo.x() && lo_[1][i] <= p.hi.y() &&
                hi_[1][i] >= p.lo.y() && lo_[2][i] <= p.hi.z() && hi_[2][i] >= p.lo.z())
                bits |= 1 << i;
        return bits;
#endif
    }

private:
    alignas(16) btScalar lo_[3][4] = {};
    alignas(16) btScalar hi_[3][4] = {};
};

}  // namespace engine
