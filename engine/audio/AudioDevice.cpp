/*
 * Opens an SDL output in the mixer's format and lets SDL's audio thread call back for blocks,
 * which the mixer renders straight into SDL's buffer. Closing undoes whatever part of the opening
 * succeeded, so it also serves failed opens and repeated calls.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>

#include <algorithm>

#include "engine/audio/Mixer.h"

namespace engine {

AudioDevice::~AudioDevice() {
    close();
}

bool AudioDevice::open(Mixer& mixer, int bufferFrames) {
    close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return false;
    }
    subsystemUp_ = true;
    SDL_AudioSpec want{};
    want.freq = mixer.rate();
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(Mixer::kChannels);
    // Clamped before the narrowing to 16 bits, which could otherwise wrap a large request.
    want.samples = Uint16(std::clamp(bufferFrames, kMinBufferFrames, kMaxBufferFrames));
    want.callback = &AudioDevice::callback;
    want.userdata = &mixer;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error_ = SDL_GetError();
        close();
        return false;
    }
    // SDL opens devices paused, so without this the callback would not run.
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for a running callback to return
        device_ = 0;
    }
    // Subsystem use is counted by SDL, so one quit must match one successful init.
    if (subsystemUp_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        subsystemUp_ = false;
    }
}

void AudioDevice::setPaused(bool paused) {
    if (device_ != 0) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

std::string AudioDevice::driver() const {
    const char* name = device_ != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name ? name : "";
}

void AudioDevice::callback(void* mixer, uint8_t* stream, int bytes) {
    auto* out = reinterpret_cast<float*>(stream);
    // Bytes to stereo frames: 8192 bytes are 1024 frames.
    const int frames = bytes / int(sizeof(float) * Mixer::kChannels);
    static_cast<Mixer*>(mixer)->render(out, frames);
    // Summed voices can exceed full scale, so the limit is applied to the finished mix.
    for (int i = 0; i < frames * Mixer::kChannels; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine
