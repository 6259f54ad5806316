#include "engine/core/math/AngleBound.h"

#include <cmath>

namespace engine {

namespace {

/// Shorter directions (squared lengths) go to Vec3::angle itself, which has its own, smaller,
/// limit.
constexpr float kPlainSqrLength = 1e-12f;

}  // namespace

int AngleBound::side(const Vec3& from, const Vec3& to) const {
    if (!(from.sqrLength() >= kPlainSqrLength) || !(to.sqrLength() >= kPlainSqrLength)) return 0;
    // The parts Vec3::angle takes the arc tangent of: the sine part squared, which the margin
    // leaves the rounding of its square root to, and the cosine part.
    const double s = Vec3::cross(from, to).sqrLength(), c = Vec3::dot(from, to);
    if (!std::isfinite(s) || !std::isfinite(c) || (s == 0 && c == 0)) return 0;
    // The angle is atan2(sqrt(s), c): past 90 degrees when c is negative or zero.
    const double cc = c * c;
    if (!obtuse_) {
        if (!(c > 0)) return 1;
        if (s > cc * high_) return 1;
        if (s < cc * low_) return -1;
        return 0;
    }
    // Against a bound past 90 degrees its supplement is compared: 180 - angle = atan2(s, -c).
    if (!(c < 0)) return -1;
    if (s < cc * low_) return 1;
    if (s > cc * high_) return -1;
    return 0;
}

bool AngleBound::exceededBy(const Vec3& from, const Vec3& to) const {
    const int at = side(from, to);
    return at != 0 ? at > 0 : Vec3::angle(from, to) > degrees_;
}

bool AngleBound::notReachedBy(const Vec3& from, const Vec3& to) const {
    const int at = side(from, to);
    return at != 0 ? at < 0 : Vec3::angle(from, to) < degrees_;
}

}  // namespace engine
