// One playing sound in the mixer: a clip with its gains, pitch and schedule. The game thread
// sets the controls; the mixer thread reads them and reports the position and the end.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace engine {

class Voice {
public:
    static constexpr float kMaxPitch = 3.0f;  ///< playback-rate factor; 0 holds the sound
    static constexpr float kMaxGain = 4.0f;   ///< linear; one-shots may be scaled above 1
    static constexpr int64_t kNow = -1;       ///< start time: the next mixed block
    static constexpr int64_t kNever = std::numeric_limits<int64_t>::max();  ///< no end time

    explicit Voice(std::shared_ptr<const AudioClip> clip) : clip_(std::move(clip)) {}
    Voice(const Voice&) = delete;
    Voice& operator=(const Voice&) = delete;

    const std::shared_ptr<const AudioClip>& clip() const { return clip_; }

    // Controls, set from the game thread at any time.
    /// Linear gains of the left and right output channel, each clamped to [0, kMaxGain]; NaN
    /// silences.
    void setGains(float left, float right);
    /// Clamped to [0, kMaxPitch]; NaN keeps the current pitch.
    void setPitch(float pitch);
    void setLoop(bool loop) { loop_.store(loop, std::memory_order_relaxed); }
    void setPaused(bool paused) { paused_.store(paused, std::memory_order_relaxed); }
    /// Moves the play position to `seconds` into the clip (clamped to the clip).
    void seek(double seconds);
    /// The mixer frame at which the voice begins (kNow: at once). Set before the voice is
    /// handed to the mixer; a time already past starts it at once.
    void setStartFrame(int64_t frame) { startFrame_.store(frame, std::memory_order_relaxed); }
    /// The mixer frame at which the voice ends (kNever: when the clip ends).
    void setEndFrame(int64_t frame) { endFrame_.store(frame, std::memory_order_relaxed); }
    void stop() { stopRequested_.store(true, std::memory_order_relaxed); }

    float pitch() const { return pitch_.load(std::memory_order_relaxed); }
    bool loop() const { return loop_.load(std::memory_order_relaxed); }
    bool paused() const { return paused_.load(std::memory_order_relaxed); }

    // Reports of the mixer.
    /// The clip ended, the voice was stopped or the mixer refused it.
    bool finished() const { return finished_.load(std::memory_order_acquire); }
    /// Seconds into the clip.
    double position() const;

private:
    friend class Mixer;

    std::shared_ptr<const AudioClip> clip_;

    // Game thread -> mixer.
    std::atomic<float> gainLeft_{1}, gainRight_{1};
    std::atomic<float> pitch_{1};
    std::atomic<bool> loop_{false};
    std::atomic<bool> paused_{false};
    std::atomic<bool> stopRequested_{false};
    std::atomic<int64_t> startFrame_{kNow};
    std::atomic<int64_t> endFrame_{kNever};
    std::atomic<double> seekFrames_{-1};  ///< clip frames; negative: no request

    // Mixer -> game thread.
    std::atomic<double> positionFrames_{0};  ///< clip frames
    std::atomic<bool> finished_{false};

    // Mixer thread only.
    double cursor_ = 0;  ///< clip frames
    float appliedLeft_ = 0, appliedRight_ = 0;
    bool begun_ = false;
};

}  // namespace engine
