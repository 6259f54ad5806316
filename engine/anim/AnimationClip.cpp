/*
 * Builds clips and maps unbounded play time onto them. The adders store curves and events and
 * stretch the clip's length, which both time queries then use as the period or the clamp limit.
 * One query folds a play time into the clip, the other collects the events a step passes; both
 * settle the wrap mode through the same fallback, so they agree on how the clip repeats.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

#include "engine/core/math/Mathf.h"

namespace engine {

namespace {

/// Clips shorter than this have no loops worth counting; their events fire as for Once.
constexpr double kMinLoopLength = 1e-4;  // s

struct Crossing {
    double at;    ///< play time
    double loop;  ///< which period; at a loop's end its last event comes before the next's first
    // Points into the clip's own event list, so adding events can leave collected pointers
    // dangling.
    const AnimationEvent* event;
};

}  // namespace

AnimationClip& AnimationClip::addCurve(std::string path, std::string property, Curve curve) {
    // Must run before the curve is moved from on the next line.
    if (!curve.keys().empty()) extend(curve.keys().back().time);
    curves.push_back({std::move(path), {}, std::move(property), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::addFieldCurve(std::string path, std::string component,
                                            std::string field, Curve curve) {
    if (!curve.keys().empty()) extend(curve.keys().back().time);
    curves.push_back({std::move(path), std::move(component), std::move(field), std::move(curve)});
    return *this;
}

AnimationClip& AnimationClip::addEvent(float time, std::string function, Arg argument) {
    extend(time);
    events.push_back({time, std::move(function), std::move(argument)});
    return *this;
}

void AnimationClip::extend(float time) {
    // Length only grows here: a clip made 2 s long stays so after a curve ending at 1 s. Infinite
    // or NaN times leave it alone.
    if (std::isfinite(time) && time > length) length = time;
}

WrapMode AnimationClip::resolve(WrapMode requested) const {
    WrapMode m = requested == WrapMode::Default ? wrapMode : requested;
    return m == WrapMode::Default ? WrapMode::Once : m;
}

bool AnimationClip::isLooping() const {
    WrapMode m = resolve(WrapMode::Default);
    return m == WrapMode::Loop || m == WrapMode::PingPong;
}

float AnimationClip::frameTime(int frame) const {
    // Frame 45 at 30 frames per second gives 1.5 s; a zero, negative or NaN rate gives 0.
    return frameRate > 0 ? float(frame) / frameRate : 0;
}

float AnimationClip::localTime(double playTime, WrapMode wrap) const {
    // Written as a negated test so that a NaN length also returns 0.
    if (!(length > 0) || !std::isfinite(playTime)) return 0;
    switch (resolve(wrap)) {
        case WrapMode::Loop:
            // The remainder is taken in double before narrowing, so long playback keeps its
            // precision. With length 2, play time 5 gives 1.
            return mathf::repeat(float(std::fmod(playTime, double(length))), length);
        case WrapMode::PingPong:
            // One period is out and back: with length 2, play time 7 leaves 3, which folds to 1 on
            // the way back.
            return mathf::pingPong(float(std::fmod(playTime, 2.0 * length)), length);
        default:
            return mathf::clamp(float(playTime), 0.0f, length);
    }
}

void AnimationClip::eventsBetween(double from, double to, bool includeStart, WrapMode wrap,
                                  std::vector<const AnimationEvent*>& out) const {
    // A step of no length appends nothing, even with includeStart.
    if (events.empty() || from == to || !std::isfinite(from) || !std::isfinite(to)) return;
    const bool forward = to > from;
    const double len = std::max(0.0f, length);
    // Inside [lo, hi], with the start end closed only for a state that has just begun.
    auto inside = [&](double t) {
        if (forward) return (includeStart ? t >= from : t > from) && t <= to;
        return (includeStart ? t <= from : t < from) && t >= to;
    };

    std::vector<Crossing> hits;
    const WrapMode mode = resolve(wrap);
    const bool loops =
        (mode == WrapMode::Loop || mode == WrapMode::PingPong) && len >= kMinLoopLength;
    if (!loops) {
        // Play time is clamped to the clip: each event is met at most once.
        double a = std::clamp(from, 0.0, len), b = std::clamp(to, 0.0, len);
        // Both ends clamp together once playback is outside the clip, so an end event is not met
        // again. A state begun exactly at the end, from 2 to 2.1 in a 2 s clip, still meets an
        // event at 2.
        if (a == b && !(includeStart && a == from)) return;
        for (const AnimationEvent& e : events) {
            if (!std::isfinite(e.time)) continue;
            double t = std::clamp(double(e.time), 0.0, len);
            bool hit = forward ? ((includeStart ? t >= a : t > a) && t <= b)
                               : ((includeStart ? t <= a : t < a) && t >= b);
            if (hit) hits.push_back({t, 0, &e});
        }
    } else {
        // Each event is met at fixed points of every period: once a loop, and on the way
        // out and back of a ping-pong.
        const double period = mode == WrapMode::PingPong ? 2 * len : len;
        const double lo = std::min(from, to), hi = std::max(from, to);
        for (const AnimationEvent& e : events) {
            if (!std::isfinite(e.time)) continue;
            double t = std::clamp(double(e.time), 0.0, len);
            double points[2] = {t, 2 * len - t};
            // At either end of a ping-pong the two points coincide or lie one period apart, so a
            // second would count the event twice.
            int count = (mode == WrapMode::PingPong && t > 0 && t < len) ? 2 : 1;
            for (int p = 0; p < count; ++p) {
                // Starts at or just before lo. With length 2, an event at 0.5 and a step from 1.9
                // to 4.6, k runs from 0: 0.5 is rejected, 2.5 and 4.5 are hits, and 6.5 ends the
                // loop.
                double k0 = std::floor((lo - points[p]) / period);
                int fired = 0;
                for (double k = k0; fired < kMaxEventLoopsPerStep; k += 1) {
                    double at = k * period + points[p];
                    if (at > hi) break;
                    if (inside(at)) {
                        hits.push_back({at, k, &e});
                        ++fired;
                    }
                }
            }
        }
    }
    // Hits were gathered event by event, so they are put in playback order here. Being stable, the
    // sort keeps events of equal time and loop in the order they were added.
    std::stable_sort(hits.begin(), hits.end(), [forward](const Crossing& a, const Crossing& b) {
        if (a.at != b.at) return forward ? a.at < b.at : a.at > b.at;
        return forward ? a.loop < b.loop : a.loop > b.loop;
    });
    for (const Crossing& c : hits)
        out.push_back(c.event);
}

}  // namespace engine
