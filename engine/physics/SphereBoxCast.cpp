#include "engine/physics/SphereBoxCast.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
}

/// The nearest point of the core to `c` (face, edge or corner by which slabs `c` is past).
btVector3 clampToCore(const btVector3& c, const btVector3& core) {
    btVector3 q = c;
    q.setMax(-core);
    q.setMin(core);
    return q;
}

}  // namespace

SphereBoxCast::SphereBoxCast(btScalar radius, const btBoxShape& box, const btTransform& at,
                             const btVector3& from, const btVector3& path)
    : at_(at),
      core_(box.getHalfExtentsWithoutMargin()),
      start_(at.invXform(from)),
      path_(path * at.getBasis()),
      margin_(box.getMargin()),
      reach_(margin_ + radius) {
    sound_ = finite(start_) && finite(path_) && std::isfinite(reach_) && reach_ > 0 &&
             core_.x() > 0 && core_.y() > 0 && core_.z() > 0 && finite(core_);
    exact_ = 2 * core_[core_.minAxis()] > kMergedPoints + btScalar(1e-4);
}

bool SphereBoxCast::misses() const {
    if (!sound_) return false;
    // The rounded box grown by the radius lies inside its slab box; past the tolerance, and
    // past what rounding could move, the sweep cannot come within it either.
    const btVector3 far = start_.absolute() + path_.absolute() + core_;
    const btScalar scale = far.x() + far.y() + far.z() + reach_;
    const btScalar grow = reach_ + 2 * kTolerance + btScalar(1e-5) * scale;
    btScalar enter = 0, leave = 1;
    for (int i = 0; i < 3; ++i) {
        const btScalar h = core_[i] + grow;
        const btScalar s = start_[i], v = path_[i];
        if (std::fabs(v) < btScalar(1e-12)) {
            if (std::fabs(s) > h) return true;
            continue;
        }
        btScalar t0 = (-h - s) / v, t1 = (h - s) / v;
        if (t0 > t1) std::swap(t0, t1);
        enter = std::max(enter, t0);
        leave = std::min(leave, t1);
        if (enter > leave) return true;
    }
    return false;
}

SphereBoxCast::Answer SphereBoxCast::advance(btScalar& fraction, btVector3& point,
                                             btVector3& normal) const {
    if (!sound_ || !exact_) return Answer::Unknown;
    // Bullet's conservative advancement: from the closest points, move the centre by the gap
    // over the closing speed along their normal, until the gap is under the tolerance.
    btScalar lambda = 0;
    btVector3 c = start_;
    btVector3 q = clampToCore(c, core_);
    btVector3 d = c - q;
    btScalar length = d.length();
    if (!(length > 0)) return Answer::Unknown;  // the centre inside the core
    btScalar gap = length - reach_;
    if (!(gap > kTolerance)) return Answer::Unknown;  // touching or inside at the start
    btVector3 n = d / length;
    for (int step = 0; gap > kTolerance; ++step) {
        if (step >= kMaxSteps) return Answer::Unknown;
        const btScalar closing = -path_.dot(n);
        if (!(closing > SIMD_EPSILON)) return Answer::Miss;  // parallel or moving away
        const btScalar next = lambda + gap / closing;
        if (next > 1) return Answer::Miss;
        if (!(next > lambda)) return Answer::Unknown;  // no progress left in float
        lambda = next;
        c = start_ + path_ * lambda;
        q = clampToCore(c, core_);
        d = c - q;
        length = d.length();
        if (!(length > 0)) return Answer::Unknown;
        gap = length - reach_;
        n = d / length;
    }
    if (!(lambda < 1)) return Answer::Miss;  // a hit at the very end is none to Bullet
    fraction = lambda;
    point = at_(q + n * margin_);  // on the rounded box, as Bullet reports it
    normal = at_.getBasis() * n;
    return Answer::Hit;
}

}  // namespace engine
