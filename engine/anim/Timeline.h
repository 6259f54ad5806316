// A cut-scene player: over its duration it switches objects on and off (activation tracks)
// and plays animation clips on objects (clip tracks). It ticks in the animation module's
// pass with the scaled frame time.
#pragma once

#include <memory>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

/// A span of timeline time, in s.
struct TimeRange {
    float start = 0;
    float end = 0;
};

/// Switches `target` on while the timeline's time lies in one of `active` (start included,
/// end excluded) and off otherwise.
struct ActivationTrack {
    /// What the target becomes when the timeline stops: left as the last frame had it, on,
    /// off, or as it was when play began.
    enum class AfterPlay { LeaveAsIs, Active, Inactive, Revert };
    Ref<GameObject> target;
    std::vector<TimeRange> active;
    AfterPlay afterPlay = AfterPlay::LeaveAsIs;
};

/// Plays `clip` on the track's target from `start` for `duration` s (0: the clip's length),
/// `clipIn` s into the clip, at `speed`.
struct TimelineClip {
    std::shared_ptr<const AnimationClip> clip;
    float start = 0;
    float duration = 0;
    float clipIn = 0;
    float speed = 1;
};

/// Moves `target` (its children by the clips' paths) with the clips whose span holds the
/// timeline's time; overlapping clips share the pose equally. Outside every clip the target
/// keeps its last pose; stop() returns it to the pose it had before the first clip.
struct ClipTrack {
    Ref<GameObject> target;
    std::vector<TimelineClip> clips;
};

class Timeline : public Behaviour<Timeline> {
public:
    /// What happens at the end: stop (None), stay on the last frame (Hold) or start over.
    enum class Wrap { None, Hold, Loop };
    /// Loops of a timeline shorter than this do not repeat within one tick.
    static constexpr float kMinLoopDuration = 1e-3f;  // s

    Timeline();
    Timeline(const Timeline& other);  ///< settings and tracks; playback starts fresh
    ~Timeline() override;

    // Designer settings.
    bool playOnAwake = true;
    Wrap wrap = Wrap::None;
    float fixedDuration = 0;  ///< s; 0 takes the end of the last track item
    std::vector<ActivationTrack> activationTracks;
    std::vector<ClipTrack> clipTracks;

    static void reflect(Reflector<Timeline>& r);

    /// Starts, or resumes after pause(), from the current time.
    void play();
    void pause();
    /// Ends playback: time back to 0, activation tracks apply their after-play rule and
    /// clip tracks return their targets to the pose they had before playing.
    void stop();
    bool isPlaying() const { return playing_; }
    float time() const { return time_; }
    /// Jumps to `seconds` and applies the tracks there at the next tick (at once when
    /// paused or stopped: use evaluate()).
    void setTime(float seconds);
    float duration() const;
    /// Applies every track at the current time now.
    void evaluate();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;
    struct TrackRuntime {
        AnimationBinding binding;
        PoseMixer mixer;
        std::vector<int> bound;  ///< per clip of the track
        bool ready = false;
        bool moved = false;  ///< a clip has posed the target since play began
    };

    void tick(float seconds);
    void begin();
    void warnOnce(const std::string& text);

    float time_ = 0;
    bool playing_ = false;
    bool begun_ = false;  ///< play began and stop has not run
    bool autoPlayed_ = false;
    std::vector<int> activeAtPlay_;  ///< per activation track: 1 on, 0 off, -1 no target
    std::vector<std::unique_ptr<TrackRuntime>> tracks_;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
