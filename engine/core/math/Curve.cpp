#include "engine/core/math/Curve.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

bool earlier(const CurveKey& a, const CurveKey& b) {
    return a.time < b.time;
}

// Cubic Hermite between two keys; tangents are value change per unit time.
float hermite(const CurveKey& k0, const CurveKey& k1, float time) {
    float dt = k1.time - k0.time;
    if (!(dt > 0)) return k1.value;
    float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
    // An infinite (or corrupt) tangent makes a step: hold the left value until the next key.
    if (!std::isfinite(m0) || !std::isfinite(m1)) return k0.value;
    float s = (time - k0.time) / dt;
    float s2 = s * s, s3 = s2 * s;
    float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
    float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    return h00 * k0.value + h10 * m0 + h01 * k1.value + h11 * m1;
}

}  // namespace

Curve::Curve(std::vector<CurveKey> keys) : keys_(std::move(keys)) {
    // Keys with a NaN time cannot be ordered; they are dropped.
    std::erase_if(keys_, [](const CurveKey& k) { return std::isnan(k.time); });
    std::stable_sort(keys_.begin(), keys_.end(), earlier);
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0;
    return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::constant(float t0, float t1, float v) {
    return Curve({{t0, v, 0, 0}, {t1, v, 0, 0}});
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
    return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

void Curve::addKey(CurveKey key) {
    if (std::isnan(key.time)) return;
    keys_.insert(std::upper_bound(keys_.begin(), keys_.end(), key, earlier), key);
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) return 0;
    const CurveKey& first = keys_.front();
    const CurveKey& last = keys_.back();
    if (keys_.size() == 1 || std::isnan(time)) return first.value;

    float length = last.time - first.time;
    auto wrap = [&](Wrap mode, float t) {
        switch (mode) {
            case Wrap::Loop:
                return first.time + mathf::repeat(t - first.time, length);
            case Wrap::PingPong:
                return first.time + mathf::pingPong(t - first.time, length);
            case Wrap::Clamp:
                break;
        }
        return t;
    };
    if (time < first.time)
        time = wrap(preWrap, time);
    else if (time > last.time)
        time = wrap(postWrap, time);
    if (time <= first.time) return first.value;
    if (time >= last.time) return last.value;

    // First key after `time`; the segment starts one before it.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](float t, const CurveKey& k) { return t < k.time; });
    return hermite(*(next - 1), *next, time);
}

}  // namespace engine
