// Spoken English lines through espeak-ng: a worker thread synthesises each line into memory
// and the game thread hands the finished clip to the mixer on a later frame, so a line costs
// the frame that starts it almost nothing; a new line cancels the one before.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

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
    ~Speech();  ///< cancels the line in work and joins the worker
    Speech(const Speech&) = delete;
    Speech& operator=(const Speech&) = delete;

    /// Speaks `text` (UTF-8), stopping or cancelling the line before: the worker synthesises
    /// it and poll() starts it once ready. Empty text only stops. Without espeak-ng data: one
    /// log line, then nothing.
    void speak(std::string_view text);
    void stop();
    /// True from speak() until the line has played out (or was stopped), its synthesis
    /// included.
    bool isSpeaking() const;
    /// What speak() was last given, and how many lines it has been given: kept at once, with
    /// or without a device or speech data, so a headless run can tell what it would have said.
    const std::string& lastLine() const { return lastLine_; }
    int linesSpoken() const { return linesSpoken_; }

    /// Game thread, once a frame (the audio module's late frame): starts the line the worker
    /// has finished, unless a newer one or stop() came since.
    void poll();
    /// Blocks until the worker has finished the current line, then polls: for tools and
    /// tests that must hear a line now.
    void waitForLine();

    /// The line as a mono clip at `rate` Hz, synthesised on the calling thread; null when
    /// empty or speech is unavailable.
    std::shared_ptr<const AudioClip> synthesize(std::string_view text, int rate);
    /// Initialises espeak-ng on first use; false (with one log line) when it cannot start.
    bool available();

private:
    /// A line for the worker; `id` 0 is none.
    struct Job {
        uint64_t id = 0;
        std::string text;
        int rate = 0;
    };
    void work();
    /// `text` cut to kMaxTextBytes, with a log line when it was longer.
    std::string_view bounded(std::string_view text);

    AudioSystem& audio_;
    Log& log_;
    std::shared_ptr<Voice> voice_;
    bool warned_ = false;
    bool pending_ = false;  ///< a line was given to the worker and has not been started
    std::string lastLine_;
    int linesSpoken_ = 0;

    // Shared with the worker. `current_` is the id of the line that may still play (0: none);
    // the worker reads it while synthesising to give up a line overtaken by a newer one.
    std::atomic<uint64_t> current_{0};
    uint64_t nextId_ = 0;  ///< game thread only
    std::mutex mutex_;
    std::condition_variable wake_;  ///< a job came, or quit
    std::condition_variable done_;  ///< a job finished
    Job job_;                       ///< waiting for the worker (id 0: none)
    uint64_t busy_ = 0;             ///< the id being synthesised (0: idle)
    uint64_t readyId_ = 0;          ///< the id `ready_` belongs to (0: nothing ready)
    std::shared_ptr<const AudioClip> ready_;
    int readyError_ = 0;  ///< espeak's error for the ready line, 0 when fine
    bool quit_ = false;
    std::thread worker_;  ///< started with the first line
};

}  // namespace engine
