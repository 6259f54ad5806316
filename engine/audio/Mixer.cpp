/*
 * Mixes voices into stereo blocks and counts the frames as the audio clock. A voice passes from
 * arriving_ to playing_ to retired_ and is freed through collected_. Starting, counting and
 * collecting take the hand-over lock, while the mixing side only tries it and otherwise carries on
 * with what it has. Gains, pitch, pause, seeks and stop requests reach a playing voice through
 * atomics, without the lock. Rendering and silent advancing share one block routine, so starts,
 * ends and the clock behave alike in both.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine {

// The rate is kept within the clip frequency limits, as it is the divisor when the playback step
// is worked out.
Mixer::Mixer(int rate)
    : rate_(std::clamp(rate, AudioClip::kMinFrequency, AudioClip::kMaxFrequency)) {
    // Reserved up front so that the audio thread's list moves never allocate.
    playing_.reserve(kMaxVoices);
    arriving_.reserve(kMaxVoices);
    retired_.reserve(kMaxVoices);
    collected_.reserve(kMaxVoices);
}

int64_t Mixer::frameAt(double seconds) const {
    // llround has no meaningful result for these: +infinity means no end at all, while NaN and
    // -infinity become frame 0.
    if (!std::isfinite(seconds)) return seconds > 0 ? Voice::kNever : 0;
    return std::llround(seconds * rate_);
}

bool Mixer::start(std::shared_ptr<Voice> voice) {
    if (!voice) return false;
    // The span code relies on at least one sample: it reads the last frame and takes remainders by
    // the clip length.
    if (!voice->clip_ || voice->clip_->samples() == 0) {
        // A refused voice is marked finished so that an owner polling it does not wait for a sound
        // that will not play.
        voice->finished_.store(true, std::memory_order_release);
        return false;
    }
    std::lock_guard lock(handOver_);
    // active_ holds the size of playing_ at the last hand-over. Counting the arrivals as well
    // keeps the total within kMaxVoices, so moving them into playing_ stays inside its reserved
    // room.
    if (active_.load(std::memory_order_relaxed) + int(arriving_.size()) >= kMaxVoices) {
        voice->finished_.store(true, std::memory_order_release);
        return false;
    }
    arriving_.push_back(std::move(voice));
    return true;
}

int Mixer::voiceCount() const {
    std::lock_guard lock(handOver_);
    return active_.load(std::memory_order_relaxed) + int(arriving_.size());
}

// collected_ is empty on entry, so the swap leaves the mixing side an empty retired_ list. Call it
// regularly from the game thread, or retired_ fills up.
void Mixer::collect() {
    {
        std::lock_guard lock(handOver_);
        collected_.swap(retired_);  // both lists keep their room: nothing is allocated
    }
    collected_.clear();  // the voices are freed here, outside the lock
}

void Mixer::render(float* out, int frames) {
    // A null buffer returns without moving the clock; advance is the way to let time pass unheard.
    if (!out) return;
    while (frames > 0) {
        const int n = std::min(frames, kMaxBlockFrames);
        renderBlock(out, n);
        out += size_t(n) * kChannels;
        frames -= n;
    }
}

void Mixer::advance(int frames) {
    while (frames > 0) {
        const int n = std::min(frames, kMaxBlockFrames);
        renderBlock(nullptr, n);
        frames -= n;
    }
}

void Mixer::renderBlock(float* out, int frames) {
    if (out) std::fill(out, out + size_t(frames) * kChannels, 0.0f);
    {
        // Never wait for the game thread here: what cannot be handed over now goes next block.
        std::unique_lock lock(handOver_, std::try_to_lock);
        // If the lock is taken, finished voices simply stay in playing_, where the loop below
        // skips them, and arrivals start a block later.
        if (lock.owns_lock()) {
            for (size_t i = 0; i < playing_.size();) {
                if (playing_[i]->finished()) {
                    // When retired_ is full, the next assignment drops this reference here
                    // instead, since growing the list would allocate on the audio thread.
                    if (retired_.size() < retired_.capacity())
                        retired_.push_back(std::move(playing_[i]));
                    // The last voice fills the gap, so i stays put and that voice is examined
                    // next.
                    playing_[i] = std::move(playing_.back());
                    playing_.pop_back();
                } else {
                    ++i;
                }
            }
            for (auto& v : arriving_)
                playing_.push_back(std::move(v));
            arriving_.clear();
            active_.store(int(playing_.size()), std::memory_order_relaxed);
        }
    }

    const int64_t now = clock_.load(std::memory_order_relaxed);
    for (const auto& vp : playing_) {
        Voice& v = *vp;
        if (v.finished_.load(std::memory_order_relaxed)) continue;
        const int64_t end = v.endFrame_.load(std::memory_order_relaxed);
        // Checked before the pause flag, so a paused voice can still be stopped or reach its end
        // time.
        if (v.stopRequested_.load(std::memory_order_relaxed) || end <= now) {
            v.finished_.store(true, std::memory_order_release);
            continue;
        }
        int from = 0;
        if (!v.begun_) {
            const int64_t start = v.startFrame_.load(std::memory_order_relaxed);
            // With now at 1000 and 512 frames, a start at 1200 begins at offset 200, while one at
            // 1512 waits for the next block. A start already past begins at offset 0.
            if (start != Voice::kNow && start > now) {
                if (start - now >= frames) continue;
                from = int(start - now);
            }
            v.begun_ = true;
            // A new voice starts at its gains; later changes glide over a block.
            v.appliedLeft_ = v.gainLeft_.load(std::memory_order_relaxed);
            v.appliedRight_ = v.gainRight_.load(std::memory_order_relaxed);
        }
        // Skipping here leaves the cursor and any pending seek untouched until the voice resumes.
        if (v.paused_.load(std::memory_order_relaxed)) continue;
        int to = frames;
        // An end at 1300 with now at 1000 cuts the span at 300. The max gives an empty span, not a
        // negative one, when the end lies before the start.
        if (end != Voice::kNever && end < now + frames) to = std::max(from, int(end - now));
        const bool alive = mixVoice(v, out, from, to);
        // A span cut short means the end time was reached, so the voice is done even if its clip
        // has more to play.
        if (!alive || to < frames) v.finished_.store(true, std::memory_order_release);
    }
    clock_.store(now + frames, std::memory_order_release);
}

bool Mixer::mixVoice(Voice& v, float* out, int from, int to) {
    // The exchange takes a seek exactly once and leaves -1, meaning none, so a seek made after it
    // is kept for the next block.
    const double seek = v.seekFrames_.exchange(-1, std::memory_order_acq_rel);
    if (seek >= 0) v.cursor_ = seek;
    const float targetLeft = v.gainLeft_.load(std::memory_order_relaxed);
    const float targetRight = v.gainRight_.load(std::memory_order_relaxed);
    const int n = to - from;
    // Spreading a gain change over the span avoids a click: from 1 to 0.5 over 64 frames is
    // -0.0078 per frame. An empty span has no frames to divide by.
    const float dgl = n > 0 ? (targetLeft - v.appliedLeft_) / float(n) : 0.0f;
    const float dgr = n > 0 ? (targetRight - v.appliedRight_) / float(n) : 0.0f;
    const AudioClip& clip = *v.clip_;
    // Clip frames per output frame: a 24000 Hz clip at pitch 1 in a 48000 Hz mix steps by 0.5.
    const double step = double(v.pitch_.load(std::memory_order_relaxed)) * clip.frequency() / rate_;
    const bool alive =
        !out ? skipSpan(v, from, to, step)
        : clip.channels() == 1
            ? mixSpan<1>(v, out, from, to, v.appliedLeft_, v.appliedRight_, dgl, dgr, step)
            : mixSpan<2>(v, out, from, to, v.appliedLeft_, v.appliedRight_, dgl, dgr, step);
    // Storing the target itself discards the rounding of the many small additions, and keeps the
    // gains current when nothing was summed.
    v.appliedLeft_ = targetLeft;
    v.appliedRight_ = targetRight;
    v.positionFrames_.store(v.cursor_, std::memory_order_relaxed);
    return alive;
}

// Moves the cursor to where mixSpan would leave it, without reading samples, so a silent run ends
// its voices at the same time as an audible one.
bool Mixer::skipSpan(Voice& v, int from, int to, double step) {
    const auto frames = double(v.clip_->samples());
    const bool loop = v.loop_.load(std::memory_order_relaxed);
    const int n = to - from;
    double pos = v.cursor_;
    if (loop) {
        if (n > 0) pos = std::fmod(pos + step * n, frames);
    } else if (pos < frames) {
        // mixSpan stops on the first frame whose position lies past the clip's end.
        const double needed = step > 0 ? std::ceil((frames - pos) / step) : double(n) + 1;
        pos += step * std::min(double(n), needed);
    }
    v.cursor_ = pos;
    return loop || pos < frames;
}

// Adds one voice to the buffer, reading the clip at a fractional position and blending
// neighbouring frames linearly: position 10.25 takes three quarters of frame 10 and one quarter of
// frame 11.
template <int Channels>
bool Mixer::mixSpan(Voice& v, float* out, int from, int to, float gl, float gr, float dgl,
                    float dgr, double step) {
    const AudioClip& clip = *v.clip_;
    const float* data = clip.data().data();
    const int64_t frames = clip.samples();
    const bool loop = v.loop_.load(std::memory_order_relaxed);
    const double lastFrame = double(frames - 1);
    double pos = v.cursor_;
    float* o = out + size_t(from) * kChannels;
    int i = from;
    auto emit = [&](const float* a, const float* b, float frac) {
        // The glide reaches the new gains on the span's last frame.
        gl += dgl;
        gr += dgr;
        if constexpr (Channels == 1) {
            const float x = a[0] + (b[0] - a[0]) * frac;
            o[0] += x * gl;
            o[1] += x * gr;
        } else {
            o[0] += (a[0] + (b[0] - a[0]) * frac) * gl;
            o[1] += (a[1] + (b[1] - a[1]) * frac) * gr;
        }
        o += kChannels;
        pos += step;
    };
    while (i < to) {
        // The common case: the frame and its successor both lie inside the clip.
        for (; i < to && pos < lastFrame; ++i) {
            const auto idx = int64_t(pos);
            const float* a = data + idx * Channels;
            emit(a, a + Channels, float(pos - double(idx)));
        }
        if (i >= to) break;
        if (pos >= double(frames)) {
            if (!loop) {
                v.cursor_ = pos;
                return false;
            }
            // A remainder, because a large step can pass a short clip several times: in a 4-frame
            // clip 9.5 becomes 1.5. Keeping the fraction holds the loop in time.
            pos = std::fmod(pos, double(frames));
            continue;
        }
        // The last frame leads into the first when looping and holds otherwise.
        const float* a = data + (frames - 1) * Channels;
        // In a looping 480-frame clip, position 479.5 blends frames 479 and 0 equally, which
        // closes the seam. A one-frame clip is played entirely through this branch.
        emit(a, loop ? data : a, float(pos - lastFrame));
        ++i;
    }
    v.cursor_ = pos;
    return loop || pos < double(frames);  // a clip played to its end is done at once
}

}  // namespace engine
