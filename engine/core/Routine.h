// Timed routines: C++20 coroutines that wait on the game clock, a frame, the end of the frame,
// a fixed step, a condition or another routine. Write `Routine Foo::Reload() { ...
// co_await WaitSeconds{2}; ... }` and start it with Component::startRoutine(Reload()).
// Parameters are copied into the routine; never pass references to temporaries.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

namespace engine {

class RoutineRunner;

/// What a suspended routine waits for.
enum class WaitKind : uint8_t {
    NextFrame,    ///< resumes after the next frame's per-frame step, also at time scale 0
    Seconds,      ///< game clock: stretched by the time scale, frozen at 0
    RealSeconds,  ///< unscaled clock
    EndOfFrame,   ///< after the late frame and rendering; also at time scale 0
    FixedStep,    ///< after the next fixed step (none run at time scale 0)
    Until,        ///< checked once a frame after the per-frame step
    Routine,      ///< until another routine has finished
};

/// Identifies a started routine; stays safe to use after it has finished.
struct RoutineHandle {
    uint32_t slot = 0;
    uint32_t generation = 0;  ///< 0: no routine
    explicit operator bool() const { return generation != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

class Routine {
public:
    struct promise_type {
        WaitKind kind = WaitKind::NextFrame;
        double seconds = 0;
        std::function<bool()> until;  ///< for Until: resume once it returns true
        RoutineHandle awaited;        ///< for Routine
        std::exception_ptr failure;   ///< a routine that throws ends; the runner logs it

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { failure = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    explicit operator bool() const { return bool(h_); }
    Handle release() { return std::exchange(h_, {}); }

private:
    Handle h_;
};

namespace detail {
struct WaitBase {
    bool await_ready() const noexcept { return false; }
    void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` on the game clock; 0 or less still waits one frame.
struct WaitSeconds : detail::WaitBase {
    float seconds;
    explicit WaitSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = seconds > 0 ? WaitKind::Seconds : WaitKind::NextFrame;
        h.promise().seconds = seconds;
    }
};

/// Waits `seconds` of unscaled time (goes on while the game is paused).
struct WaitRealSeconds : detail::WaitBase {
    float seconds;
    explicit WaitRealSeconds(float s) : seconds(s) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = seconds > 0 ? WaitKind::RealSeconds : WaitKind::NextFrame;
        h.promise().seconds = seconds;
    }
};

struct NextFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().kind = WaitKind::NextFrame; }
};

struct EndOfFrame : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = WaitKind::EndOfFrame;
    }
};

struct NextFixedStep : detail::WaitBase {
    void await_suspend(Routine::Handle h) const noexcept { h.promise().kind = WaitKind::FixedStep; }
};

/// Waits until `condition` is true; tested once a frame, the first time in the next frame.
struct WaitUntil : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().kind = WaitKind::Until;
        h.promise().until = std::move(condition);
    }
};

/// Waits while `condition` is true.
struct WaitWhile : detail::WaitBase {
    std::function<bool()> condition;
    explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
    void await_suspend(Routine::Handle h) noexcept {
        h.promise().kind = WaitKind::Until;
        h.promise().until = [c = std::move(condition)] { return !c(); };
    }
};

/// `co_await WaitFor{handle}` waits until that routine has finished or been stopped.
struct WaitFor : detail::WaitBase {
    RoutineHandle routine;
    explicit WaitFor(RoutineHandle r) : routine(r) {}
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().kind = WaitKind::Routine;
        h.promise().awaited = routine;
    }
};

}  // namespace engine

namespace engine {
/// `co_await startRoutine(Other())` waits for the started routine to finish.
inline WaitFor operator co_await(RoutineHandle h) {
    return WaitFor{h};
}
}  // namespace engine
