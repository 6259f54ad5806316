// One clip inside an Animation clip player: its time, speed, weight and wrap mode, which
// game code reads and sets directly (the player fades weights and advances time).
#pragma once

#include <memory>
#include <string>

#include "engine/anim/AnimationClip.h"

namespace engine {

/// Queued plays: after every other clip has finished, or at once in place of them.
enum class QueueMode { CompleteOthers, PlayNow };

class AnimationState {
public:
    AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip, WrapMode wrap);

    const std::string& name() const { return name_; }
    const std::shared_ptr<const AnimationClip>& clip() const { return clip_; }
    float length() const;  ///< s

    float speed = 1;  ///< negative plays backwards (a stopped clip then starts from its end)
    /// s since the start; Loop and PingPong count on past the length, Once and ClampForever
    /// stay within it.
    float time = 0;
    float weight = 0;      ///< share of the pose; the player normalises weights above 1
    bool enabled = false;  ///< playing
    WrapMode wrapMode;     ///< Default: the clip's own

    float normalizedTime() const;  ///< time over length
    void setNormalizedTime(float t);

private:
    friend class Animation;

    std::string name_;
    std::shared_ptr<const AnimationClip> clip_;
    int bound_ = -1;     ///< clip index in the player's binding
    bool fresh_ = true;  ///< has not moved since it started: an event at its start fires
    // A fade of the weight towards `fadeTarget` at `fadeRate` per second.
    bool fading_ = false;
    float fadeTarget_ = 0, fadeRate_ = 0;
    bool stopWhenFaded_ = false;
    // A queued copy (playQueued) and whether it still waits for the others to finish.
    bool queued_ = false, waiting_ = false;
    float queueFade_ = 0;  ///< s of cross-fade when it starts; 0 plays it
    bool finished_ = false;
};

}  // namespace engine
