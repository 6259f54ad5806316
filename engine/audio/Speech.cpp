#include "engine/audio/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

/// What one synthesis collects, and how it learns that it was overtaken.
struct Collect {
    std::vector<short> pcm;
    const std::atomic<uint64_t>* current = nullptr;  ///< null: never overtaken
    uint64_t id = 0;
};

/// Collects the synthesised samples into the Collect passed as the call's user data; gives
/// the line up once a newer one is current.
int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (!events) return 0;
    auto* c = static_cast<Collect*>(events->user_data);
    if (!c) return 0;
    if (c->current && c->current->load(std::memory_order_relaxed) != c->id) return 1;  // abort
    if (wav && count > 0) c->pcm.insert(c->pcm.end(), wav, wav + count);
    return 0;  // go on
}

/// espeak-ng is one library-wide state: it is set up once per process and the result kept.
/// Returns its sample rate in Hz, or 0 when its data cannot be loaded.
int libraryRate() {
    static const int kRate = [] {
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, Speech::kBufferMilliseconds,
                                           nullptr, espeakINITIALIZE_DONT_EXIT);
        if (rate <= 0) return 0;
        espeak_SetSynthCallback(&collectSamples);
        if (espeak_SetVoiceByName("en") != EE_OK) return 0;
        return rate;
    }();
    return kRate;
}

/// One synthesis at a time in the process: every engine's worker and synthesize() share the
/// library's single state.
std::mutex& libraryMutex() {
    static std::mutex m;
    return m;
}

/// `text` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u)
        --n;
    return text.substr(0, n);
}

/// Synthesises `text` (available() has held) into a clip at `rate` Hz; null when it gave
/// nothing, was refused (`error` set) or was overtaken. Logs nothing: it runs on the worker.
std::shared_ptr<const AudioClip> render(const std::string& text, int rate, Collect& c, int& error) {
    error = 0;
    {
        std::lock_guard lock(libraryMutex());
        // The text goes to the library as data: no shell, no markup (SSML and phoneme input
        // off).
        const espeak_ERROR err = espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                                              espeakCHARS_UTF8, nullptr, &c);
        if (err != EE_OK) {
            error = int(err);
            return nullptr;
        }
    }
    if (c.pcm.empty()) return nullptr;
    if (c.current && c.current->load(std::memory_order_relaxed) != c.id) return nullptr;
    std::vector<float> samples(c.pcm.size());
    for (size_t i = 0; i < c.pcm.size(); ++i)
        samples[i] = float(c.pcm[i]) / 32768.0f;
    auto clip = std::make_shared<const AudioClip>("speech", 1, libraryRate(), std::move(samples));
    return AudioClip::resample(std::move(clip), rate);
}

}  // namespace

Speech::Speech(AudioSystem& audio, Log& log) : audio_(audio), log_(log) {}

Speech::~Speech() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        current_ = 0;  // a line in synthesis gives up at its next chunk
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    if (voice_) voice_->stop();
}

bool Speech::available() {
    if (libraryRate() > 0) return true;
    if (!warned_) log_.warning("speech: espeak-ng or its English data is missing; speech is off");
    warned_ = true;
    return false;
}

std::string_view Speech::bounded(std::string_view text) {
    if (text.size() <= kMaxTextBytes) return text;
    log_.warning("speech: a line of {0} bytes cut to {1}", text.size(), kMaxTextBytes);
    return cutUtf8(text, kMaxTextBytes);
}

std::shared_ptr<const AudioClip> Speech::synthesize(std::string_view text, int rate) {
    if (text.empty() || !available()) return nullptr;
    Collect c;
    int error = 0;
    auto clip = render(std::string(bounded(text)), rate, c, error);
    if (error) log_.warning("speech: espeak-ng refused a line (error {0})", error);
    return clip;
}

void Speech::speak(std::string_view text) {
    stop();
    lastLine_ = text;
    ++linesSpoken_;
    if (text.empty() || !available()) return;
    const uint64_t id = ++nextId_;
    Job job{id, std::string(bounded(text)), audio_.outputRate()};
    {
        std::lock_guard lock(mutex_);
        current_ = id;
        job_ = std::move(job);
        if (!worker_.joinable()) worker_ = std::thread(&Speech::work, this);
    }
    wake_.notify_one();
    pending_ = true;
}

void Speech::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return quit_ || job_.id != 0; });
        if (quit_) return;
        Job job = std::move(job_);
        job_ = {};
        busy_ = job.id;
        lock.unlock();
        Collect c;
        c.current = &current_;
        c.id = job.id;
        int error = 0;
        auto clip = render(job.text, job.rate, c, error);
        lock.lock();
        busy_ = 0;
        if (job.id == current_) {
            readyId_ = job.id;
            ready_ = std::move(clip);
            readyError_ = error;
        }
        done_.notify_all();
    }
}

void Speech::poll() {
    if (!pending_) return;
    std::shared_ptr<const AudioClip> clip;
    int error = 0;
    {
        std::lock_guard lock(mutex_);
        if (readyId_ == 0 || readyId_ != current_) return;
        clip = std::move(ready_);
        error = readyError_;
        readyId_ = 0;
    }
    pending_ = false;
    if (error) log_.warning("speech: espeak-ng refused a line (error {0})", error);
    if (clip) voice_ = audio_.play2D(std::move(clip));
}

void Speech::waitForLine() {
    if (!pending_) return;
    {
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return job_.id == 0 && busy_ == 0; });
    }
    poll();
}

void Speech::stop() {
    {
        std::lock_guard lock(mutex_);
        current_ = 0;
        job_ = {};
        ready_.reset();
        readyId_ = 0;
    }
    pending_ = false;
    if (voice_) voice_->stop();
    voice_.reset();
}

bool Speech::isSpeaking() const {
    return pending_ || (voice_ && !voice_->finished());
}

}  // namespace engine
