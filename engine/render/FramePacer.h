// Keeps the windowed frame loop at the target frame rate: measures each frame's real length
// and sleeps away what is left of the frame's interval.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
public:
    static constexpr int kFallbackRate = 60;  ///< Hz when neither target nor display says
    static constexpr int kMaxRate = 1000;     ///< Hz; higher targets are treated as this

    /// Seconds per frame: 1 / target when it is positive, else 1 / the display's rate, else
    /// 1 / kFallbackRate.
    static double interval(int targetFrameRate, int displayRate);

    FramePacer();
    /// Real seconds since the previous call (the first call: one fallback interval).
    float beginFrame();
    /// Sleeps until one interval after the last beginFrame.
    void waitForNextFrame(int targetFrameRate, int displayRate);

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point frameStart_;
    bool started_ = false;
};

}  // namespace engine
