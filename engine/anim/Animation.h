// The clip player of the game's older clip interface: named clips (AnimationState) that play,
// stop, cross-fade, blend and queue, moving child transforms and component fields and
// calling methods by name at clip events. It ticks in the animation module's pass.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/anim/AnimationBinding.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/PoseMixer.h"
#include "engine/core/Behaviour.h"

namespace engine {

class AnimationSystem;

/// Rules worth knowing:
/// - play() of a clip that is playing does not rewind it; stop() rewinds.
/// - A Once clip stops at its end and rewinds; its last pose stays. ClampForever holds the
///   last pose and keeps playing.
/// - Channels that no playing clip animates are left alone. Where playing clips' weights
///   add up to less than 1, the rest of the weight goes to the value the channel had when it
///   was bound (its rest value).
/// - Unknown clip names give a log line (once per name) and change nothing.
class Animation : public Behaviour<Animation> {
public:
    static constexpr float kDefaultFade = 0.3f;  ///< s
    static constexpr size_t kMaxQueued = 16;     ///< queued plays waiting at once; more refused

    Animation();
    Animation(const Animation& other);  ///< settings only: clips, default clip, wrap mode
    ~Animation() override;

    // Designer settings.
    std::shared_ptr<const AnimationClip> clip;  ///< the default clip (play(), playAutomatically)
    std::vector<std::shared_ptr<const AnimationClip>> clips;  ///< by their names
    bool playAutomatically = true;          ///< play the default clip when the component wakes
    WrapMode wrapMode = WrapMode::Default;  ///< for states whose clip says Default

    static void reflect(Reflector<Animation>& r);

    /// Adds a clip under `name` (its own name when empty); replaces one of the same name.
    void addClip(std::shared_ptr<const AnimationClip> newClip, std::string name = {});
    void removeClip(std::string_view name);
    size_t clipCount();
    /// The state of a clip by name; null (and a log line) when there is none.
    AnimationState* state(std::string_view name);
    /// The playing state with the largest weight; null when none plays.
    AnimationState* currentState();

    bool play();  ///< the default clip
    /// Plays `name` at full weight and stops every other clip.
    bool play(std::string_view name);
    /// Fades `name` in to full weight over `fadeLength` s and the others out (they stop).
    void crossFade(std::string_view name, float fadeLength = kDefaultFade);
    /// Fades `name` towards `targetWeight` over `fadeLength` s, leaving the others alone.
    void blend(std::string_view name, float targetWeight = 1, float fadeLength = kDefaultFade);
    /// Plays a copy of `name` once the others have finished (a looping clip never does), or
    /// at once in place of them. Copies go when they finish.
    bool playQueued(std::string_view name, QueueMode mode = QueueMode::CompleteOthers);
    /// As playQueued, cross-fading in over `fadeLength` s, starting that long before the
    /// others end.
    bool crossFadeQueued(std::string_view name, float fadeLength = kDefaultFade,
                         QueueMode mode = QueueMode::CompleteOthers);
    void stop();
    void stop(std::string_view name);
    void rewind();
    void rewind(std::string_view name);
    bool isPlaying() const;
    /// The clip or a queued copy of it is playing.
    bool isPlaying(std::string_view name) const;
    /// Applies the current pose now without advancing time.
    void sample();
    /// Advances by `seconds` and applies the pose now, outside the animation pass.
    void advance(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;

private:
    friend class AnimationSystem;

    void tick(float seconds);
    void ensureStates();
    AnimationState* find(std::string_view name);
    const AnimationState* find(std::string_view name) const;
    void startState(AnimationState& s);
    void stopState(AnimationState& s);
    void fadeTo(AnimationState& s, float target, float seconds, bool stopAtZero);
    void startQueued();
    bool enqueue(std::string_view name, QueueMode mode, float fade);
    void bindStates();
    void applyPose();
    void warnOnce(const std::string& text);

    void pruneQueued();
    void beginQueued(AnimationState& copy);

    /// Clips added with addClip, by name, kept for copies of this component.
    std::vector<std::pair<std::string, std::shared_ptr<const AnimationClip>>> added_;
    std::vector<std::unique_ptr<AnimationState>> states_;
    bool statesBuilt_ = false;
    bool autoPlayed_ = false;
    AnimationBinding binding_;
    bool bindingReady_ = false;
    PoseMixer mixer_;
    std::vector<const AnimationEvent*> events_;
    std::vector<AnimationEvent> firing_;  ///< copies: a receiver may remove the clip
    bool ticking_ = false;
    AnimationSystem* system_ = nullptr;
    int slot_ = -1;
};

}  // namespace engine
