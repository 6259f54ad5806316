/*
 * Turns a target or display rate into a frame interval and times frames on a steady clock:
 * beginFrame marks the start, and waitForNextFrame sleeps until that mark plus one interval.
 */
#include "engine/render/FramePacer.h"

#include <algorithm>
#include <thread>

namespace engine {

double FramePacer::interval(int target, int display) {
    int rate = target > 0 ? target : display > 0 ? display : kFallbackRate;
    return 1.0 / double(std::min(rate, kMaxRate));
}

FramePacer::FramePacer() : frameStart_(Clock::now()) {}

float FramePacer::beginFrame() {
    const Clock::time_point now = Clock::now();
    const double dt =
        started_ ? std::chrono::duration<double>(now - frameStart_).count() : 1.0 / kFallbackRate;
    started_ = true;
    frameStart_ = now;
    return float(dt);
}

void FramePacer::waitForNextFrame(int target, int display) {
    const auto due = frameStart_ + std::chrono::duration_cast<Clock::duration>(
                                       std::chrono::duration<double>(interval(target, display)));
    // A frame that already overran gives a time in the past, so the sleep returns at once.
    std::this_thread::sleep_until(due);
}

}  // namespace engine
