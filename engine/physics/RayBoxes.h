// A ray, or a box moved along it, tested against the axis-aligned boxes of the broadphase
// walk. Internal to engine/physics.
#pragma once

#include <LinearMath/btVector3.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

/// Entry distance `enter` of the ray (origin `o`, inverse direction `inv`) through the box
/// [lo - grow, hi + grow], clipped to [0, maxT]; false when it misses. An axis that gives a
/// NaN (parallel, on the slab's edge) limits nothing where the origin lies within its slab.
inline bool slab(const btVector3& o, const btVector3& inv, const btVector3& lo, const btVector3& hi,
                 const btVector3& grow, float maxT, float& enter) {
    float t0 = 0, t1 = maxT;
    for (int k = 0; k < 3; ++k) {
        float a = (lo[k] - grow[k] - o[k]) * inv[k];
        float b = (hi[k] + grow[k] - o[k]) * inv[k];
        if (std::isnan(a) || std::isnan(b)) {
            if (o[k] < lo[k] - grow[k] || o[k] > hi[k] + grow[k]) return false;
            continue;
        }
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return false;
    }
    enter = t0;
    return true;
}

/// The ray (or a box of half extents `grow` moved along it) of a walk, tested against many
/// boxes. `enter` gives what `slab` gives, to the bit: the same sums in the same order (a
/// ray's zero growth left out, which is exact), the three axes at once. Its entry is the
/// largest of 0 and the axes' near distances, +0 when none is above 0, as `slab`'s running
/// maximum from 0 gives; its exit the smallest of `maxT` and the far ones. Boxes whose axes
/// give a NaN (a NaN box, or an infinite inverse on a box's face) take the axes one by one,
/// as `slab` does, and rays with an infinite inverse go through `slab` itself.
class RayBoxes {
public:
    RayBoxes(const btVector3& from, const btVector3& dir, const btVector3& g) : o_(from), grow_(g) {
#if defined(__SSE2__)
        // The loop below, lane by lane: the same divisions, the fourth lane cleared.
        const __m128 d = _mm_loadu_ps(dir.m_floats);
        const __m128 zero = _mm_cmpeq_ps(d, _mm_setzero_ps());
        const __m128 xyz = _mm_castsi128_ps(_mm_set_epi32(0, -1, -1, -1));
        const __m128 inv =
            _mm_and_ps(xyz, _mm_or_ps(_mm_and_ps(zero, _mm_set1_ps(btScalar(BT_LARGE_FLOAT))),
                                      _mm_andnot_ps(zero, _mm_div_ps(_mm_set1_ps(1), d))));
        _mm_storeu_ps(inv_.m_floats, inv);
        const __m128 size = _mm_andnot_ps(_mm_set1_ps(-0.0f), inv);
        plain_ = (_mm_movemask_ps(_mm_cmplt_ps(size, _mm_set1_ps(INFINITY))) & 7) == 7;
        grown_ = (_mm_movemask_ps(_mm_cmpneq_ps(_mm_loadu_ps(grow_.m_floats), _mm_setzero_ps())) &
                  7) != 0;
#else
        for (int k = 0; k < 3; ++k) {
            inv_[k] = dir[k] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / dir[k];
            plain_ = plain_ && std::isfinite(inv_[k]);
            grown_ = grown_ || grow_[k] != 0;
        }
        inv_[3] = 0;
#endif
        oLanes_ = lanes(o_);
        invLanes_ = lanes(inv_);
        growLanes_ = lanes(grow_);
    }

    /// Which test `enter` makes: a ray's, a moved box's, or `slab` itself.
    enum class Kind { Ray, Grown, Slab };
    Kind kind() const {
        return !plain_ ? Kind::Slab : grown_ ? Kind::Grown : Kind::Ray;
    }

    /// The entry distance `t` into [lo, hi] within [0, maxT]; false when the ray misses.
    [[gnu::always_inline]] bool enter(const btVector3& lo, const btVector3& hi, float maxT,
                                      float& t) const {
        switch (kind()) {
            case Kind::Ray:
                return enter<Kind::Ray>(lo, hi, maxT, t);
            case Kind::Grown:
                return enter<Kind::Grown>(lo, hi, maxT, t);
            case Kind::Slab:
                break;
        }
        return enter<Kind::Slab>(lo, hi, maxT, t);
    }
    /// `enter` for a walk that has looked at `kind()` once: K must be it.
    template <Kind K>
    [[gnu::always_inline]] bool enter(const btVector3& lo, const btVector3& hi, float maxT,
                                      float& t) const {
        if constexpr (K == Kind::Slab)
            return slab(o_, inv_, lo, hi, grow_, maxT, t);
        else
            return clip<K == Kind::Grown>(lo, hi, maxT, t);
    }
    /// What `enterBoth` answers: the bits of kFirst set when the first box is entered, those
    /// of kSecond when the second is (the lanes of each box's answer, as they come).
    static constexpr int kFirst = 0b0011, kSecond = 0b1100, kBoth = kFirst | kSecond;
    /// A walk's `maxT`, kept with its lanes: a walk tests many boxes against one limit, which
    /// changes only at the leaves.
    class Limit {
    public:
        explicit Limit(float t) { set(t); }
        void set(float t) {
            t_ = t;
#if defined(__SSE2__)
            lanes_ = _mm_set1_ps(t);
#endif
        }
        float value() const {
            return t_;
        }

    private:
        friend class RayBoxes;
        float t_;
#if defined(__SSE2__)
        __m128 lanes_;
#endif
    };

    /// `enter` for two boxes, a and b, at once: kFirst when a is entered (at `ta`), kSecond
    /// when b is (at `tb`), kBoth when both are, 0 when neither is.
    template <Kind K>
    [[gnu::always_inline]] int enterBoth(const btVector3& loA, const btVector3& hiA,
                                         const btVector3& loB, const btVector3& hiB, float maxT,
                                         float& ta, float& tb) const {
        return enterBoth<K>(loA, hiA, loB, hiB, Limit(maxT), ta, tb);
    }
    template <Kind K>
    [[gnu::always_inline]] int enterBoth(const btVector3& loA, const btVector3& hiA,
                                         const btVector3& loB, const btVector3& hiB,
                                         const Limit& limit, float& ta, float& tb) const {
        const float maxT = limit.t_;
#if defined(__SSE2__)
        if constexpr (K != Kind::Slab) {
            __m128 la = _mm_loadu_ps(loA.m_floats), ha = _mm_loadu_ps(hiA.m_floats);
            __m128 lb = _mm_loadu_ps(loB.m_floats), hb = _mm_loadu_ps(hiB.m_floats);
            if constexpr (K == Kind::Grown) {
                la = _mm_sub_ps(la, growLanes_);
                ha = _mm_add_ps(ha, growLanes_);
                lb = _mm_sub_ps(lb, growLanes_);
                hb = _mm_add_ps(hb, growLanes_);
            }
            const __m128 a0 = _mm_mul_ps(_mm_sub_ps(la, oLanes_), invLanes_);
            const __m128 a1 = _mm_mul_ps(_mm_sub_ps(ha, oLanes_), invLanes_);
            const __m128 b0 = _mm_mul_ps(_mm_sub_ps(lb, oLanes_), invLanes_);
            const __m128 b1 = _mm_mul_ps(_mm_sub_ps(hb, oLanes_), invLanes_);
            if (_mm_movemask_ps(_mm_or_ps(_mm_cmpunord_ps(a0, a1), _mm_cmpunord_ps(b0, b1))) & 7)
                [[unlikely]]
                return (enter<K>(loA, hiA, maxT, ta) ? kFirst : 0) |
                       (enter<K>(loB, hiB, maxT, tb) ? kSecond : 0);
            // Lanes 0 and 1 end with a's largest near distance and smallest far one, lanes 2
            // and 3 with b's.
            const __m128 nearA = _mm_min_ps(a1, a0), farA = _mm_max_ps(a0, a1);
            const __m128 nearB = _mm_min_ps(b1, b0), farB = _mm_max_ps(b0, b1);
            __m128 n = _mm_max_ps(_mm_shuffle_ps(nearA, nearB, _MM_SHUFFLE(1, 0, 1, 0)),
                                  _mm_shuffle_ps(nearA, nearB, _MM_SHUFFLE(2, 2, 2, 2)));
            n = _mm_max_ps(n, _mm_shuffle_ps(n, n, _MM_SHUFFLE(2, 3, 0, 1)));
            __m128 f = _mm_min_ps(_mm_shuffle_ps(farA, farB, _MM_SHUFFLE(1, 0, 1, 0)),
                                  _mm_shuffle_ps(farA, farB, _MM_SHUFFLE(2, 2, 2, 2)));
            f = _mm_min_ps(f, _mm_shuffle_ps(f, f, _MM_SHUFFLE(2, 3, 0, 1)));
            f = _mm_min_ps(f, limit.lanes_);
            const __m128 t0 = _mm_max_ps(n, _mm_setzero_ps());  // n > 0 ? n : +0
            ta = _mm_cvtss_f32(t0);
            tb = _mm_cvtss_f32(_mm_movehl_ps(t0, t0));
            return _mm_movemask_ps(_mm_cmple_ps(t0, f));
        }
#endif
        return (enter<K>(loA, hiA, maxT, ta) ? kFirst : 0) |
               (enter<K>(loB, hiB, maxT, tb) ? kSecond : 0);
    }

private:
#if defined(__SSE2__)
    using Lanes = __m128;
#else
    using Lanes = float __attribute__((vector_size(16)));
    using Mask = int32_t __attribute__((vector_size(16)));
#endif
    static_assert(sizeof(btVector3) == sizeof(Lanes));

    /// x, y, z and whatever the fourth float holds (never read back).
    static Lanes lanes(const btVector3& v) {
        Lanes l;
        std::memcpy(&l, &v, sizeof l);
        return l;
    }

    template <bool Grown>
    [[gnu::always_inline]] bool clip(const btVector3& lo, const btVector3& hi, float maxT,
                                     float& t) const {
#if defined(__SSE2__)
        __m128 l = _mm_loadu_ps(lo.m_floats), h = _mm_loadu_ps(hi.m_floats);
        if constexpr (Grown) {
            l = _mm_sub_ps(l, growLanes_);
            h = _mm_add_ps(h, growLanes_);
        }
        const __m128 a = _mm_mul_ps(_mm_sub_ps(l, oLanes_), invLanes_);
        const __m128 b = _mm_mul_ps(_mm_sub_ps(h, oLanes_), invLanes_);
        if (_mm_movemask_ps(_mm_cmpunord_ps(a, b)) & 7) [[unlikely]]
            return slowAxes<Grown>(lo, hi, maxT, t);
        const __m128 nearT = _mm_min_ps(b, a);  // b < a ? b : a, lane by lane
        const __m128 farT = _mm_max_ps(a, b);   // a > b ? a : b
        const float n[3] = {_mm_cvtss_f32(nearT),
                            _mm_cvtss_f32(_mm_shuffle_ps(nearT, nearT, _MM_SHUFFLE(1, 1, 1, 1))),
                            _mm_cvtss_f32(_mm_movehl_ps(nearT, nearT))};
        const float x[3] = {_mm_cvtss_f32(farT),
                            _mm_cvtss_f32(_mm_shuffle_ps(farT, farT, _MM_SHUFFLE(1, 1, 1, 1))),
                            _mm_cvtss_f32(_mm_movehl_ps(farT, farT))};
#else
        Lanes l = lanes(lo), h = lanes(hi);
        if constexpr (Grown) {
            l = l - growLanes_;
            h = h + growLanes_;
        }
        const Lanes a = (l - oLanes_) * invLanes_;
        const Lanes b = (h - oLanes_) * invLanes_;
        const Mask odd = (a != a) | (b != b);
        if ((odd[0] | odd[1] | odd[2]) != 0) [[unlikely]]
            return slowAxes<Grown>(lo, hi, maxT, t);
        const Mask swapped = b < a;
        const Lanes nearT = swapped ? b : a;
        const Lanes farT = swapped ? a : b;
        const float n[3] = {nearT[0], nearT[1], nearT[2]};
        const float x[3] = {farT[0], farT[1], farT[2]};
#endif
        float m = n[0];
        m = m < n[1] ? n[1] : m;
        m = m < n[2] ? n[2] : m;
        float f = x[0] < maxT ? x[0] : maxT;
        f = x[1] < f ? x[1] : f;
        f = x[2] < f ? x[2] : f;
        const float t0 = 0 < m ? m : 0.0f;
        if (!(t0 <= f)) return false;
        t = t0;
        return true;
    }

    /// One axis: narrows [t0, t1] to the slab's span; false once that is empty. `odd` when
    /// the axis gives a NaN, which `slab` treats by its own rule.
    template <bool Grown>
    static bool axis(float lo, float hi, float g, float o, float inv, float& t0, float& t1,
                     bool& odd) {
        const float a = ((Grown ? lo - g : lo) - o) * inv;
        const float b = ((Grown ? hi + g : hi) - o) * inv;
        if (std::isunordered(a, b)) {
            odd = true;
            return false;
        }
        const float nearT = b < a ? b : a;
        const float farT = b < a ? a : b;
        t0 = t0 < nearT ? nearT : t0;
        t1 = farT < t1 ? farT : t1;
        return t0 <= t1;
    }

    /// `axes` through a local: `t` itself stays out of memory on the fast path.
    template <bool Grown>
    bool slowAxes(const btVector3& lo, const btVector3& hi, float maxT, float& t) const {
        float u;
        if (!axes<Grown>(lo, hi, maxT, u)) return false;
        t = u;
        return true;
    }

    /// The axes one by one, for a box that gives a NaN on one of them.
    template <bool Grown>
    [[gnu::noinline]] bool axes(const btVector3& lo, const btVector3& hi, float maxT,
                                float& t) const {
        float t0 = 0, t1 = maxT;
        bool odd = false;
        if (axis<Grown>(lo.x(), hi.x(), grow_.x(), o_.x(), inv_.x(), t0, t1, odd) &&
            axis<Grown>(lo.y(), hi.y(), grow_.y(), o_.y(), inv_.y(), t0, t1, odd) &&
            axis<Grown>(lo.z(), hi.z(), grow_.z(), o_.z(), inv_.z(), t0, t1, odd)) {
            t = t0;
            return true;
        }
        return odd && slab(o_, inv_, lo, hi, grow_, maxT, t);
    }

    btVector3 o_, inv_, grow_;
    Lanes oLanes_, invLanes_, growLanes_;
    bool grown_ = false;  ///< grow is not zero (zero: its sums are left out, exactly)
    bool plain_ = true;   ///< every inverse is finite
};

}  // namespace engine
