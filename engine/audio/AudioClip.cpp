/*
 * Repairs sample data once, at construction, so that later code can index whole frames of finite
 * values, and converts a clip to another rate by building a new one instead of changing it.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<float> samples)
    : name_(std::move(name)),
      channels_(std::clamp(channels, 1, kMaxChannels)),
      frequency_(std::clamp(frequency, kMinFrequency, kMaxFrequency)),
      data_(std::move(samples)) {
    // Uses the clamped channel count, so the divisor is at least 1; 7 values in stereo become 6.
    data_.resize(data_.size() - data_.size() % size_t(channels_));
    for (float& s : data_)
        if (!std::isfinite(s)) s = 0;
}

float AudioClip::peak() const {
    float p = 0;
    for (float s : data_)
        p = std::max(p, std::fabs(s));
    return p;
}

std::shared_ptr<const AudioClip> AudioClip::resample(std::shared_ptr<const AudioClip> clip,
                                                     int frequency) {
    frequency = std::clamp(frequency, kMinFrequency, kMaxFrequency);
    if (!clip || clip->frequency_ == frequency) return clip;
    const int channels = clip->channels_;
    const std::vector<float>& data = clip->data_;
    const int64_t inFrames = clip->samples();
    // Beyond this point inFrames - 1 is a valid index.
    if (inFrames == 0) return std::make_shared<AudioClip>(clip->name_, channels, frequency, data);
    const double step = double(clip->frequency_) / frequency;
    // step is input frames per output frame: 5 frames from 48000 to 24000 Hz give ceil(5 / 2) = 3,
    // read at 0, 2 and 4.
    const auto outFrames = int64_t(std::ceil(double(inFrames) / step));
    std::vector<float> out(size_t(outFrames * channels));
    for (int64_t i = 0; i < outFrames; ++i) {
        const double pos = double(i) * step;
        const auto a = std::min(int64_t(pos), inFrames - 1);
        // Past the last input frame both neighbours are that frame, so its value is held instead
        // of reading beyond the data.
        const int64_t b = std::min(a + 1, inFrames - 1);
        const auto frac = float(pos - double(a));
        for (int c = 0; c < channels; ++c) {
            const float sa = data[size_t(a * channels + c)];
            const float sb = data[size_t(b * channels + c)];
            out[size_t(i * channels + c)] = sa + (sb - sa) * frac;
        }
    }
    return std::make_shared<AudioClip>(clip->name_, channels, frequency, std::move(out));
}

}  // namespace engine
