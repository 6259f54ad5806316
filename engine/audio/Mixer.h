// The software mixer: sums the playing voices into interleaved stereo float blocks and keeps
// the audio clock (frames mixed so far). `render` runs on the audio thread (or the game
// thread when there is no device); voices arrive through a mutex-guarded hand-over list.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/audio/Voice.h"

namespace engine {

class Mixer {
public:
    static constexpr int kChannels = 2;           ///< interleaved left, right
    static constexpr int kDefaultRate = 48000;    ///< Hz
    static constexpr int kMaxVoices = 128;        ///< playing plus waiting to start
    static constexpr int kMaxBlockFrames = 8192;  ///< longer renders are split

    explicit Mixer(int rate = kDefaultRate);
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }  ///< Hz
    /// Frames mixed so far.
    int64_t clock() const { return clock_.load(std::memory_order_acquire); }
    /// The audio clock in seconds.
    double time() const { return double(clock()) / rate_; }
    /// The first frame that a voice started now can still land on.
    int64_t frameAt(double seconds) const;

    /// Hands a voice to the mixer (game thread). False, with the voice marked finished, when
    /// it has no usable clip or kMaxVoices are already playing or waiting.
    bool start(std::shared_ptr<Voice> voice);
    /// Voices playing or waiting to start.
    int voiceCount() const;

    /// Mixes `frames` frames into `out` (kChannels floats per frame), overwriting it, and
    /// advances the clock. The sum is not limited; the device output clamps it.
    void render(float* out, int frames);
    /// As render, for output nobody hears: every voice moves on, starts, ends and reports
    /// as render would make it, but no samples are summed.
    void advance(int frames);

    /// Releases finished voices on the calling thread (game thread, once a frame), so that
    /// the audio thread never frees memory.
    void collect();

private:
    /// Null `out`: the voices move on without being summed.
    void renderBlock(float* out, int frames);
    /// Mixes one voice into `out` (null: nowhere) for frames [from, to) of the block; false
    /// when it ended.
    bool mixVoice(Voice& v, float* out, int from, int to);
    /// Moves the voice's cursor over frames [from, to) as mixSpan does; false when it ended.
    static bool skipSpan(Voice& v, int from, int to, double step);
    template <int Channels>
    bool mixSpan(Voice& v, float* out, int from, int to, float gl, float gr, float dgl, float dgr,
                 double step);

    const int rate_;
    std::atomic<int64_t> clock_{0};
    std::atomic<int> active_{0};

    std::vector<std::shared_ptr<Voice>> playing_;  ///< audio thread only

    mutable std::mutex handOver_;  ///< guards arriving_ and retired_
    std::vector<std::shared_ptr<Voice>> arriving_;
    std::vector<std::shared_ptr<Voice>> retired_;
    std::vector<std::shared_ptr<Voice>> collected_;  ///< game thread: retired, being freed
};

}  // namespace engine
