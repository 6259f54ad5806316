// Spoken English lines through espeak-ng: a line is synthesised at once (synchronously, into
// memory) and played through the mixer; a new line stops the one before.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Voice.h"

namespace engine {

class AudioSystem;
class Log;

class Speech {
public:
    static constexpr size_t kMaxTextBytes = 2000;    ///< longer lines are cut (with a log line)
    static constexpr int kBufferMilliseconds = 200;  ///< espeak's callback chunk

    Speech(AudioSystem& audio, Log& log);
    ~Speech();
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    /// Speaks `text` (UTF-8) now, stopping the line before. Empty text only stops. Without
    /// espeak-ng data: one log line, then nothing.
    void speak(std::string_view text);
    void stop();
    bool isSpeaking() const;
    /// What speak() was last given, and how many lines it has been given: kept with or
    /// without a device or speech data, so a headless run can tell what it would have said.
    const std::string& lastLine() const { return lastLine_; }
    int linesSpoken() const { return linesSpoken_; }

    /// The line as a mono clip at `rate` Hz; null when empty or speech is unavailable.
    std::shared_ptr<const AudioClip> synthesize(std::string_view text, int rate);
    /// Initialises espeak-ng on first use; false (with one log line) when it cannot start.
    bool available();

private:
    AudioSystem& audio_;
    Log& log_;
    std::shared_ptr<Voice> voice_;
    bool warned_ = false;
    std::string lastLine_;
    int linesSpoken_ = 0;
};

}  // namespace engine
