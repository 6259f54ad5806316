// What the box around a shape settles about a sphere touching that shape, before the exact
// test: a sight sphere holds whole most of what it touches, and a box wholly inside it (or
// wholly beyond its reach) needs no more. Answers other than Unsure keep clear of the
// exact test's rounding, so they are the ones it gives. Internal to engine/physics.
#pragma once

#include <LinearMath/btVector3.h>

#include <algorithm>

#include "engine/physics/FourBoxes.h"

#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
#include <xmmintrin.h>
#endif

namespace engine {

class SphereReach {
public:
    enum class Answer { Touches, Apart, Unsure };

    /// A sphere (`centre`, `radius`) that touches what lies within `slop` of it.
    SphereReach(const btVector3& centre, btScalar radius, btScalar slop);

    /// For a shape that lies inside the box `lo`-`hi`.
    Answer of(const btVector3& lo, const btVector3& hi) const {
#if defined(__SSE2__) && !defined(BT_USE_DOUBLE_PRECISION)
        // The three axes at once, each step as below: std::max(a, b) is _mm_max_ps(b, a), NaN
        // included, and the squares are summed x, y, then z.
        const __m128 c = _mm_loadu_ps(&centre_.x());
        const __m128 l = _mm_loadu_ps(&lo.x());
        const __m128 h = _mm_loadu_ps(&hi.x());
        const __m128 far = _mm_max_ps(_mm_sub_ps(h, c), _mm_sub_ps(c, l));
        const __m128 past =
            _mm_max_ps(_mm_setzero_ps(), _mm_max_ps(_mm_sub_ps(c, h), _mm_sub_ps(l, c)));
        const __m128 far2 = _mm_mul_ps(far, far);
        const __m128 past2 = _mm_mul_ps(past, past);
        const __m128 xy = _mm_unpacklo_ps(far2, past2);  // far x, past x, far y, past y
        const __m128 z = _mm_unpackhi_ps(far2, past2);   // far z, past z, -, -
        const __m128 sums = _mm_add_ps(_mm_add_ps(xy, _mm_movehl_ps(xy, xy)), z);
        if (_mm_cvtss_f32(sums) <= inside_) return Answer::Touches;
        if (_mm_cvtss_f32(_mm_shuffle_ps(sums, sums, _MM_SHUFFLE(1, 1, 1, 1))) > apart_)
            return Answer::Apart;
        return Answer::Unsure;  // NaN included
#else
        const btScalar fx = std::max(centre_.x() - lo.x(), hi.x() - centre_.x());
        const btScalar fy = std::max(centre_.y() - lo.y(), hi.y() - centre_.y());
        const btScalar fz = std::max(centre_.z() - lo.z(), hi.z() - centre_.z());
        // All of the box within the sphere puts some of the shape there.
        if (fx * fx + fy * fy + fz * fz <= inside_) return Answer::Touches;
        const btScalar ox =
            std::max(std::max(lo.x() - centre_.x(), centre_.x() - hi.x()), btScalar(0));
        const btScalar oy =
            std::max(std::max(lo.y() - centre_.y(), centre_.y() - hi.y()), btScalar(0));
        const btScalar oz =
            std::max(std::max(lo.z() - centre_.z(), centre_.z() - hi.z()), btScalar(0));
        if (ox * ox + oy * oy + oz * oz > apart_) return Answer::Apart;
        return Answer::Unsure;  // NaN included
#endif
    }

    /// of() for each of four boxes: bit i of `touches` (or `apart`) set where it answers
    /// Touches (or Apart) for box i.
    struct Four {
        int touches, apart;
    };
    /// The sphere made ready for blocks of four.
    struct Lanes {
#if KESTREL_FOUR_BOXES_SSE
        explicit Lanes(const SphereReach& r)
            : x(_mm_set1_ps(r.centre_.x())),
              y(_mm_set1_ps(r.centre_.y())),
              z(_mm_set1_ps(r.centre_.z())),
              inside(_mm_set1_ps(r.inside_)),
              apart(_mm_set1_ps(r.apart_)) {}
        __m128 x, y, z, inside, apart;
#else
        explicit Lanes(const SphereReach& r) : reach(&r) {}
        const SphereReach* reach;  ///< outlives the lanes
#endif
    };
    Four of(const FourBoxes& boxes) const {
        return of(Lanes(*this), boxes);
    }
    static Four of(const Lanes& s, const FourBoxes& boxes) {
#if KESTREL_FOUR_BOXES_SSE
        // Lane by lane the steps of of() above, in its order.
        const __m128 zero = _mm_setzero_ps();
        const __m128 fx = _mm_max_ps(_mm_sub_ps(boxes.hi(0), s.x), _mm_sub_ps(s.x, boxes.lo(0)));
        const __m128 fy = _mm_max_ps(_mm_sub_ps(boxes.hi(1), s.y), _mm_sub_ps(s.y, boxes.lo(1)));
        const __m128 fz = _mm_max_ps(_mm_sub_ps(boxes.hi(2), s.z), _mm_sub_ps(s.z, boxes.lo(2)));
        const __m128 px = _mm_max_ps(
            zero, _mm_max_ps(_mm_sub_ps(s.x, boxes.hi(0)), _mm_sub_ps(boxes.lo(0), s.x)));
        const __m128 py = _mm_max_ps(
            zero, _mm_max_ps(_mm_sub_ps(s.y, boxes.hi(1)), _mm_sub_ps(boxes.lo(1), s.y)));
        const __m128 pz = _mm_max_ps(
            zero, _mm_max_ps(_mm_sub_ps(s.z, boxes.hi(2)), _mm_sub_ps(boxes.lo(2), s.z)));
        const __m128 far2 =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(fx, fx), _mm_mul_ps(fy, fy)), _mm_mul_ps(fz, fz));
        const __m128 past2 =
            _mm_add_ps(_mm_add_ps(_mm_mul_ps(px, px), _mm_mul_ps(py, py)), _mm_mul_ps(pz, pz));
        const int touches = _mm_movemask_ps(_mm_cmple_ps(far2, s.inside));
        return {touches, _mm_movemask_ps(_mm_cmpgt_ps(past2, s.apart)) & ~touches};
#else
        Four f{0, 0};
        for (int i = 0; i < 4; ++i) {
            const btVector3 lo(boxes.lo(0, i), boxes.lo(1, i), boxes.lo(2, i));
            const btVector3 hi(boxes.hi(0, i), boxes.hi(1, i), boxes.hi(2, i));
            const Answer r = s.reach->of(lo, hi);
            f.touches |= int(r == Answer::Touches) << i;
            f.apart |= int(r == Answer::Apart) << i;
        }
        return f;
#endif
    }

private:
    btVector3 centre_;
    btScalar inside_;  ///< squared distance within which the whole box must lie; < 0: none
    btScalar apart_;   ///< squared distance beyond which the whole box must lie
};

}  // namespace engine
