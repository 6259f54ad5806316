#include "engine/audio/Speech.h"

#include <espeak-ng/speak_lib.h>

#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

/// Collects the synthesised samples into the vector passed as the call's user data.
int collectSamples(short* wav, int count, espeak_EVENT* events) {
    if (!wav || count <= 0 || !events) return 0;
    auto* out = static_cast<std::vector<short>*>(events->user_data);
    if (out) out->insert(out->end(), wav, wav + count);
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

/// `text` cut to at most `limit` bytes without splitting a UTF-8 sequence.
std::string_view cutUtf8(std::string_view text, size_t limit) {
    if (text.size() <= limit) return text;
    size_t n = limit;
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u)
        --n;
    return text.substr(0, n);
}

}  // namespace

Speech::Speech(AudioSystem& audio, Log& log) : audio_(audio), log_(log) {}

Speech::~Speech() {
    stop();
}

bool Speech::available() {
    if (libraryRate() > 0) return true;
    if (!warned_) log_.warning("speech: espeak-ng or its English data is missing; speech is off");
    warned_ = true;
    return false;
}

std::shared_ptr<const AudioClip> Speech::synthesize(std::string_view text, int rate) {
    if (text.empty() || !available()) return nullptr;
    if (text.size() > kMaxTextBytes) {
        log_.warning("speech: a line of {0} bytes cut to {1}", text.size(), kMaxTextBytes);
        text = cutUtf8(text, kMaxTextBytes);
    }
    // The text goes to the library as data: no shell, no markup (SSML and phoneme input off).
    const std::string line(text);
    std::vector<short> pcm;
    const espeak_ERROR err = espeak_Synth(line.c_str(), line.size() + 1, 0, POS_CHARACTER, 0,
                                          espeakCHARS_UTF8, nullptr, &pcm);
    if (err != EE_OK) {
        log_.warning("speech: espeak-ng refused a line (error {0})", int(err));
        return nullptr;
    }
    if (pcm.empty()) return nullptr;
    std::vector<float> samples(pcm.size());
    for (size_t i = 0; i < pcm.size(); ++i)
        samples[i] = float(pcm[i]) / 32768.0f;
    auto clip = std::make_shared<const AudioClip>("speech", 1, libraryRate(), std::move(samples));
    return AudioClip::resample(std::move(clip), rate);
}

void Speech::speak(std::string_view text) {
    stop();
    lastLine_ = text;
    ++linesSpoken_;
    auto clip = synthesize(text, audio_.outputRate());
    if (clip) voice_ = audio_.play2D(std::move(clip));
}

void Speech::stop() {
    if (voice_) voice_->stop();
    voice_.reset();
}

bool Speech::isSpeaking() const {
    return voice_ && !voice_->finished();
}

}  // namespace engine
