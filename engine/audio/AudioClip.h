// A sound held in memory: interleaved float PCM with its channel count and sample rate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr int kMaxChannels = 2;        ///< mono or stereo
    static constexpr int kMinFrequency = 1000;    ///< Hz
    static constexpr int kMaxFrequency = 192000;  ///< Hz

    /// `samples` holds `channels` values per frame, nominally in [-1, 1]. Bad values are made
    /// safe rather than refused: channels and rate are clamped into range, a partial last
    /// frame is dropped and NaN or infinite samples become 0.
    AudioClip(std::string name, int channels, int frequency, std::vector<float> samples);

    const std::string& name() const { return name_; }
    int channels() const { return channels_; }
    int frequency() const { return frequency_; }  ///< Hz
    /// Frames (samples per channel).
    int64_t samples() const { return int64_t(data_.size()) / channels_; }
    /// Seconds.
    float length() const { return float(double(samples()) / frequency_); }
    const std::vector<float>& data() const { return data_; }
    /// The largest absolute sample value.
    float peak() const;

    /// `clip` at another rate (linear interpolation); `clip` itself when the rate matches,
    /// null for a null clip.
    static std::shared_ptr<const AudioClip> resample(std::shared_ptr<const AudioClip> clip,
                                                     int frequency);

private:
    std::string name_;
    int channels_;
    int frequency_;
    std::vector<float> data_;
};

}  // namespace engine
