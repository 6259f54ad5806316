/*
 * Plays activation tracks and clip tracks against one clock, `time_`. While playing, tick()
 * advances the clock, applies the wrap mode and calls evaluate(), which switches objects first and
 * then poses each clip track's target through that track's own binding and mixer. begin() records
 * the state to return to, once per run, and stop() uses it to undo the run. Switching an object
 * can run hooks that call back into this timeline, so `begun_` is read again after such calls.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {

Timeline::Timeline() = default;

// Copies the settings alone. The clock, recorded states, track runtimes and system pointer are not
// taken from `other`, nor is `autoPlayed_`, so a copy's own awake() decides whether it plays.
Timeline::Timeline(const Timeline& other)
    : Behaviour<Timeline>(other),
      playOnAwake(other.playOnAwake),
      wrap(other.wrap),
      fixedDuration(other.fixedDuration),
      activationTracks(other.activationTracks),
      clipTracks(other.clipTracks) {}

Timeline::~Timeline() {
    if (system_) system_->delist(*this);
}

void Timeline::reflect(Reflector<Timeline>& r) {
    r.field("playOnAwake", &Timeline::playOnAwake)
        .method("Play", &Timeline::play)
        .method("Stop", &Timeline::stop);
}

void Timeline::awake() {
    if (playOnAwake && !autoPlayed_) {
        autoPlayed_ = true;
        play();
    }
}

void Timeline::onEnable() {
    if (!system_) system_ = engine().system<AnimationSystem>();
    if (!system_) {
        log().warning("no AnimationSystem: the timeline of '{0}' will not play",
                      gameObject().name());
        return;
    }
    system_->enlist(*this);
}

void Timeline::onDisable() {
    if (system_) system_->delist(*this);
}

// Without a system the text goes straight to the engine's log, with nothing here to hold back
// repeats.
void Timeline::warnOnce(const std::string& text) {
    if (system_)
        system_->warnOnce(text);
    else if (Engine* e = gameObject().engine())
        e->log().warning(text);
}

// A positive, finite fixedDuration wins; otherwise the latest finite end on any track. A range
// ending at 2 and a clip of length 1 starting at 1.5 give 2.5.
float Timeline::duration() const {
    if (fixedDuration > 0 && std::isfinite(fixedDuration)) return fixedDuration;
    float end = 0;
    for (const ActivationTrack& t : activationTracks)
        for (const TimeRange& r : t.active)
            if (std::isfinite(r.end)) end = std::max(end, r.end);
    for (const ClipTrack& t : clipTracks)
        for (const TimelineClip& c : t.clips) {
            float len = c.duration > 0 ? c.duration : (c.clip ? c.clip->length : 0);
            if (std::isfinite(c.start + len)) end = std::max(end, c.start + len);
        }
    return end;
}

void Timeline::begin() {
    begun_ = true;
    activeAtPlay_.clear();
    // 1 is active, 0 inactive, -1 a track without a target, which keeps the indices in line with
    // activationTracks.
    for (const ActivationTrack& t : activationTracks)
        activeAtPlay_.push_back(t.target ? (t.target->activeSelf() ? 1 : 0) : -1);
    tracks_.clear();
    for (size_t i = 0; i < clipTracks.size(); ++i)
        tracks_.push_back(std::make_unique<TrackRuntime>());
}

// After pause() the run is still begun, so it resumes from the same time with its recorded states
// intact.
void Timeline::play() {
    if (!begun_) begin();
    playing_ = true;
}

void Timeline::pause() {
    playing_ = false;
}

void Timeline::stop() {
    // The flags are cleared before any object is switched, so a hook that calls stop() again
    // returns early.
    const bool wasBegun = begun_;
    playing_ = false;
    begun_ = false;
    time_ = 0;
    if (!wasBegun) return;
    for (size_t i = 0; i < tracks_.size(); ++i)
        if (tracks_[i]->ready && tracks_[i]->moved) tracks_[i]->binding.restoreRest();
    tracks_.clear();
    // By index: switching objects runs their components' hooks, which may change the tracks.
    for (size_t i = 0; i < activationTracks.size(); ++i) {
        GameObject* g = activationTracks[i].target.get();
        if (!g) continue;
        switch (activationTracks[i].afterPlay) {
            case ActivationTrack::AfterPlay::Active:
                g->setActive(true);
                break;
            case ActivationTrack::AfterPlay::Inactive:
                g->setActive(false);
                break;
            case ActivationTrack::AfterPlay::Revert:
                // A track added since begin() has no record, so its target is left as it is.
                if (i < activeAtPlay_.size() && activeAtPlay_[i] >= 0)
                    g->setActive(activeAtPlay_[i] == 1);
                break;
            case ActivationTrack::AfterPlay::LeaveAsIs:
                break;
        }
    }
}

void Timeline::setTime(float seconds) {
    if (!std::isfinite(seconds)) {
        warnOnce("timeline of '" + gameObject().name() + "': non-finite time ignored");
        return;
    }
    time_ = std::max(0.0f, seconds);
}

void Timeline::evaluate() {
    if (!begun_) begin();
    // Activation first, so that clips pose objects switched on this tick.
    for (size_t i = 0; i < activationTracks.size(); ++i) {
        const ActivationTrack& t = activationTracks[i];
        GameObject* g = t.target.get();
        if (!g) continue;
        bool on = false;
        // The end is excluded: ranges 1 to 2 and 2 to 3 hand over at 2 without a gap.
        for (const TimeRange& r : t.active)
            if (time_ >= r.start && time_ < r.end) on = true;
        if (g->activeSelf() != on) g->setActive(on);
        // stop() has already applied the after-play states; going on would pose the targets again.
        if (!begun_) return;  // a hook stopped this timeline
    }
    while (tracks_.size() < clipTracks.size())
        tracks_.push_back(std::make_unique<TrackRuntime>());
    for (size_t i = 0; i < clipTracks.size(); ++i) {
        const ClipTrack& track = clipTracks[i];
        TrackRuntime& rt = *tracks_[i];
        GameObject* target = track.target.get();
        if (!target) continue;
        // A new target needs a new binding, and the indices in `bound` belong to the old one.
        if (!rt.ready || rt.binding.root() != target) {
            rt.binding.reset(target, [this](const std::string& text) { warnOnce(text); });
            rt.bound.clear();
            rt.ready = true;
        }
        while (rt.bound.size() < track.clips.size())
            rt.bound.push_back(rt.binding.bind(track.clips[rt.bound.size()].clip));
        rt.mixer.begin(rt.binding);
        rt.mixer.beginLayer();
        bool any = false;
        for (size_t c = 0; c < track.clips.size(); ++c) {
            const TimelineClip& tc = track.clips[c];
            if (!tc.clip || rt.bound[c] < 0) continue;
            float len = tc.duration > 0 ? tc.duration : tc.clip->length;
            // The end is included, so that the last frame of a timeline shows the clip's end.
            if (!(time_ >= tc.start && time_ <= tc.start + len)) continue;
            // With start 2, clipIn 0.5 and speed 2, time 3 gives 0.5 + 1 * 2 = 2.5, which
            // localTime() then maps into the clip.
            double local = tc.clipIn + double(time_ - tc.start) * tc.speed;
            rt.mixer.sample(rt.binding.clip(rt.bound[c]),
                            tc.clip->localTime(local, WrapMode::Default), 1);
            any = true;
        }
        rt.mixer.endLayer(1, LayerBlending::Override);
        // In a gap between clips nothing is written, so the target keeps its last pose.
        if (any) {
            rt.mixer.write(rt.binding, false, false);
            rt.moved = true;
        }
    }
}

void Timeline::tick(float seconds) {
    if (!playing_) return;
    if (!std::isfinite(seconds)) seconds = 0;
    const float end = duration();
    time_ += seconds;
    bool finished = false;
    if (time_ >= end) {
        switch (wrap) {
            case Wrap::Loop:
                // With end 2, a time of 2.3 wraps to 0.3. Shorter durations restart at 0, which
                // also keeps fmod from dividing by zero.
                time_ = end >= kMinLoopDuration ? std::fmod(time_, end) : 0;
                break;
            case Wrap::Hold:
                time_ = end;
                break;
            case Wrap::None:
                // The clock rests on the end for one last evaluate() before stop() resets it.
                time_ = end;
                finished = true;
                break;
        }
    }
    evaluate();
    if (finished && begun_) stop();
}

}  // namespace engine
