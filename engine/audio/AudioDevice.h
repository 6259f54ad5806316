// The sound card through SDL2: an output device whose callback thread pulls blocks from the
// mixer. Without a usable device `open` fails and the caller mixes silently instead.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

class Mixer;

class AudioDevice {
public:
    static constexpr int kDefaultBufferFrames = 1024;  ///< ~21 ms at 48 kHz
    static constexpr int kMinBufferFrames = 128;
    static constexpr int kMaxBufferFrames = 8192;

    AudioDevice() = default;
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output at the mixer's rate, stereo float, and starts pulling from
    /// `mixer`, which must outlive the device. False with `error()` set when there is none.
    bool open(Mixer& mixer, int bufferFrames = kDefaultBufferFrames);
    void close();
    bool isOpen() const { return device_ != 0; }
    /// Stops or restarts the callback (the app in the background).
    void setPaused(bool paused);
    const std::string& error() const { return error_; }
    /// The SDL driver in use ("pulseaudio", "alsa", "dummy"...); empty when closed.
    std::string driver() const;

private:
    static void callback(void* mixer, uint8_t* stream, int bytes);

    uint32_t device_ = 0;
    bool subsystemUp_ = false;
    std::string error_;
};

}  // namespace engine
