// Runs timed routines: keeps each suspended routine in the queue of what it waits for and
// resumes it at the right point of the frame.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;
class Log;
class Time;

class RoutineRunner {
public:
    RoutineRunner(const Time& time, Log& log) : time_(time), log_(log) {}
    ~RoutineRunner();
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    /// Starts a routine and runs it at once up to its first wait. `owner` may be null for a
    /// routine that belongs to the engine (it then outlives scene loads). `name` is kept for
    /// stop-by-name. Returns an empty handle when the routine finished before waiting.
    RoutineHandle start(Routine routine, Component* owner, std::string_view name = {});
    /// Stops one routine; a routine may stop itself (it ends at its next wait).
    void stop(RoutineHandle h);
    /// Stops every routine of `owner`, or those started under `name` when it is given.
    void stopAll(const Component& owner, std::string_view name = {});
    bool isRunning(RoutineHandle h) const;
    size_t runningCount() const { return live_; }

    /// Starts a frame: routines that asked for the next frame (or a condition check) during
    /// the last one become due in this one.
    void beginFrame();
    /// The resume points of the frame, in the order the engine calls them.
    void resumeFixedStep();
    void resumeFrame();  ///< next-frame waits, timed waits (game and real clock), conditions
    void resumeEndOfFrame();

private:
    struct Record {
        Routine::Handle handle;
        Component* owner = nullptr;
        std::string name;
        uint32_t generation = 0;  ///< odd while in use
        bool running = false;
        bool stopRequested = false;
        std::vector<RoutineHandle> waiters;
    };
    struct Timed {
        double wake;
        uint64_t order;
        RoutineHandle h;
        bool operator>(const Timed& o) const {
            return wake != o.wake ? wake > o.wake : order > o.order;
        }
    };

    Record* find(RoutineHandle h);
    const Record* find(RoutineHandle h) const;
    void resume(RoutineHandle h);
    void file(RoutineHandle h);  ///< puts a suspended routine in the queue it asked for
    void finish(RoutineHandle h);
    void resumeList(std::vector<RoutineHandle>& list);

    const Time& time_;
    Log& log_;
    std::vector<Record> records_;
    std::vector<uint32_t> free_;
    size_t live_ = 0;
    uint64_t order_ = 0;
    std::vector<RoutineHandle> nextFrame_, dueFrame_;  ///< asked this frame / due this frame
    std::vector<RoutineHandle> until_, dueUntil_;
    std::vector<RoutineHandle> endOfFrame_, fixedStep_;
    std::vector<Timed> timed_, realTimed_;  ///< min-heaps by wake time
    std::vector<RoutineHandle> scratch_;
    std::vector<RoutineHandle> untilScratch_;  ///< conditions checked this frame
};

}  // namespace engine
