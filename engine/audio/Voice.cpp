/*
 * Cleans the values the game thread sets on a voice and stores them in atomics for the mixer.
 */
#include "engine/audio/Voice.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Infinity gives 0 like NaN; -1 gives 0 and 9 gives kMaxGain.
float unitGain(float g) {
    return std::isfinite(g) ? std::clamp(g, 0.0f, Voice::kMaxGain) : 0.0f;
}
}  // namespace

void Voice::setGains(float left, float right) {
    gainLeft_.store(unitGain(left), std::memory_order_relaxed);
    gainRight_.store(unitGain(right), std::memory_order_relaxed);
}

void Voice::setPitch(float pitch) {
    if (std::isnan(pitch)) return;
    pitch_.store(std::clamp(pitch, 0.0f, kMaxPitch), std::memory_order_relaxed);
}

void Voice::seek(double seconds) {
    if (!clip_ || !std::isfinite(seconds)) return;
    // Plain values: clamping through references to temporaries went wrong under clang 14 -O2.
    const double last = std::max(double(clip_->samples()) - 1, 0.0);
    const double wanted = seconds * clip_->frequency();
    const double at = wanted < 0 ? 0.0 : (wanted > last ? last : wanted);
    // Stored here too, so position() reports the target before the mixer has acted on the request.
    positionFrames_.store(at, std::memory_order_relaxed);
    seekFrames_.store(at, std::memory_order_release);
}

double Voice::position() const {
    if (!clip_) return 0;
    return positionFrames_.load(std::memory_order_relaxed) / clip_->frequency();
}

}  // namespace engine
