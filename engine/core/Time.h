// The engine's clocks: scaled game time, unscaled time, the fixed step and the frame rate.
#pragma once

#include <cstdint>

namespace engine {

class Log;

class Time {
public:
    static constexpr float kDefaultFixedStep = 0.02f;     ///< s
    static constexpr float kMaximumDeltaTime = 1.0f / 3;  ///< s; longer frames are cut to this
    static constexpr int kMaxFixedStepsPerFrame = 8;      ///< steps beyond are dropped
    /// Slack when a due time is compared with the clock, so that float frame times that add
    /// up to a wait (3 x 0.1 s for 0.3 s) meet it in the expected frame.
    static constexpr double kClockSlack = 1e-6;  ///< s

    explicit Time(Log& log) : log_(log) {}

    /// Scaled frame time; inside a fixed step, the fixed step length.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    /// Game time since start (the fixed-step clock inside a fixed step).
    float time() const { return float(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return time_; }
    float unscaledTime() const { return float(unscaledTime_); }
    double unscaledTimeAsDouble() const { return unscaledTime_; }
    float timeSinceLevelLoad() const { return float(time_ - levelLoadTime_); }
    float fixedTime() const { return float(fixedTime_); }
    int64_t frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    float timeScale() const { return timeScale_; }
    /// 0 pauses the game clock; negative or NaN values are refused with a log line.
    void setTimeScale(float scale);
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    /// The engine never rescales the step itself. 0, negative or NaN is refused with a log line.
    bool setFixedDeltaTime(float seconds);
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

private:
    friend class Engine;
    void beginFrame(float realDelta);
    Log& log_;
    double time_ = 0, unscaledTime_ = 0, fixedTime_ = 0, levelLoadTime_ = 0;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
    float timeScale_ = 1, fixedDeltaTime_ = kDefaultFixedStep;
    double accumulator_ = 0;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = -1;  ///< -1: the platform default
    bool inFixedStep_ = false;
};

}  // namespace engine
