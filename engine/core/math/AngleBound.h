// A fixed bound that angles between directions are compared with. Most comparisons are plain
// from the angle's sine and cosine parts (the cross and dot products Vec3::angle starts from),
// against the bound's tangent worked out once; only near the bound is the arc tangent taken.
// The answers are those of comparing Vec3::angle's value with the bound.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {

class AngleBound {
public:
    /// `degrees` strictly between 0 and 180, and not 90.
    constexpr explicit AngleBound(float degrees)
        : degrees_(degrees),
          obtuse_(degrees > 90),
          low_(squared(tangent(kDegreeRadians * supplement(degrees) * (1 - kMargin)))),
          high_(squared(tangent(kDegreeRadians * supplement(degrees) * (1 + kMargin)))) {}

    float degrees() const { return degrees_; }
    /// Vec3::angle(from, to) > degrees().
    bool exceededBy(const Vec3& from, const Vec3& to) const;
    /// Vec3::angle(from, to) < degrees().
    bool notReachedBy(const Vec3& from, const Vec3& to) const;

private:
    /// The share of the bound within which the arc tangent decides: far wider than what the
    /// arc tangent and the conversion to degrees round away.
    static constexpr double kMargin = 1e-3;
    static constexpr double kDegreeRadians = 3.14159265358979323846 / 180;

    static constexpr double squared(double x) { return x * x; }
    static constexpr double supplement(float degrees) {
        return degrees > 90 ? 180 - double(degrees) : double(degrees);
    }
    /// tan(x) for x in [0, pi/2), from the sine and cosine series (past double precision here).
    static constexpr double tangent(double x) {
        double sine = 0, cosine = 0, term = 1;
        for (int k = 0; k < 40; ++k) {
            if (k % 2 == 0)
                cosine += (k % 4 == 0 ? term : -term);
            else
                sine += (k % 4 == 1 ? term : -term);
            term *= x / (k + 1);
        }
        return sine / cosine;
    }

    /// +1 where the angle is plainly above the bound, -1 plainly below, 0 too near to tell.
    int side(const Vec3& from, const Vec3& to) const;

    float degrees_;
    bool obtuse_;        ///< the bound is past 90 degrees: tangents are of its supplement
    double low_, high_;  ///< squared tangents of the (supplementary) bound narrowed and widened
};

}  // namespace engine
