// A piecewise cubic Hermite curve of keys (time, value, in and out tangents).
#pragma once

#include <vector>

namespace engine {

struct CurveKey {
    float time = 0, value = 0, inTangent = 0, outTangent = 0;
};

class Curve {
public:
    enum class Wrap { Clamp, Loop, PingPong };

    Curve() = default;
    explicit Curve(std::vector<CurveKey> keys);
    static Curve linear(float t0, float v0, float t1, float v1);
    static Curve constant(float t0, float t1, float v);
    static Curve easeInOut(float t0, float v0, float t1, float v1);

    /// Value at `time`; 0 for a curve without keys, the key's value for one key.
    float evaluate(float time) const;
    void addKey(CurveKey key);  ///< keeps keys sorted by time
    const std::vector<CurveKey>& keys() const { return keys_; }
    Wrap preWrap = Wrap::Clamp, postWrap = Wrap::Clamp;

private:
    std::vector<CurveKey> keys_;
};

}  // namespace engine
