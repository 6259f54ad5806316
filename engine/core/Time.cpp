/*
 * Advances the clocks each frame and guards the settings that feed them: a refused value leaves
 * the old one standing and logs a warning.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

void Time::setTimeScale(float scale) {
    // The negated comparison also refuses NaN.
    if (!(scale >= 0) || !std::isfinite(scale)) {
        log_.warning("time scale {0} refused; it stays {1}", scale, timeScale_);
        return;
    }
    timeScale_ = scale;
}

bool Time::setFixedDeltaTime(float seconds) {
    if (!(seconds > 0) || !std::isfinite(seconds)) {
        log_.warning("fixed step {0} s refused; it stays {1} s", seconds, fixedDeltaTime_);
        return false;
    }
    fixedDeltaTime_ = seconds;
    return true;
}

void Time::beginFrame(float realDelta) {
    realDelta = std::isfinite(realDelta) ? std::max(realDelta, 0.0f) : 0.0f;
    unscaledDeltaTime_ = realDelta;
    unscaledTime_ += realDelta;
    // The cut comes before the scale: a 0.5 s frame at scale 2 gives 1/3 x 2 = 0.667 s, while
    // unscaled time gains 0.5 s.
    deltaTime_ = std::min(realDelta, kMaximumDeltaTime) * timeScale_;
    time_ += deltaTime_;
    accumulator_ += deltaTime_;
    // A light low-pass filter, as frame-rate displays want.
    smoothDeltaTime_ = frameCount_ == 0 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;
    ++frameCount_;
}

}  // namespace engine
