// The animation module: ticks every enabled Timeline, Animation and Animator (in that order,
// each list in the order its members were enabled) in the engine's animate hook, after
// routines and before the late frame, with the scaled frame time.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/anim/SampleMemo.h"
#include "engine/core/System.h"

namespace engine {

class Animation;
class Animator;
class Engine;
class Timeline;

class AnimationSystem : public System {
public:
    /// Distinct warnings remembered for log-once; later new ones are dropped.
    static constexpr size_t kMaxWarnings = 1000;

    explicit AnimationSystem(Engine& engine);

    void animate() override;

    /// Writes `text` as a warning the first time it is seen: bad content or names repeat
    /// every frame, the log line should not.
    void warnOnce(const std::string& text);

    size_t animatorCount() const;  ///< enabled animators
    size_t animationCount() const;
    size_t timelineCount() const;

    /// The samples shared by this pass's players; null outside the pass.
    SampleMemo* sampleMemo() { return running_ ? &memo_ : nullptr; }

private:
    friend class Animator;
    friend class Animation;
    friend class Timeline;

    void enlist(Animator& a);
    void delist(Animator& a);
    void enlist(Animation& a);
    void delist(Animation& a);
    void enlist(Timeline& t);
    void delist(Timeline& t);

    template <class T>
    void enlist(std::vector<T*>& list, T& item);
    template <class T>
    void delist(std::vector<T*>& list, T& item);
    template <class T>
    static void compact(std::vector<T*>& list);

    Engine& engine_;
    std::vector<Timeline*> timelines_;
    std::vector<Animation*> animations_;
    std::vector<Animator*> animators_;
    bool holes_ = false;
    bool running_ = false;
    SampleMemo memo_;
    std::unordered_set<std::string> warned_;
};

}  // namespace engine
