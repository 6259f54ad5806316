/*
 * Keeps lists of raw pointers to the enabled players and ticks them once per frame. Each player
 * stores its own index in slot_, which makes removal a single write, and -1 there means that it is
 * not listed. Players may come and go while their list is being walked, so a removal during the
 * pass leaves a null that is squeezed out when the pass ends.
 */
#include "engine/anim/AnimationSystem.h"

#include <algorithm>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Engine.h"

namespace engine {

AnimationSystem::AnimationSystem(Engine& engine) : engine_(engine) {}

template <class T>
void AnimationSystem::enlist(std::vector<T*>& list, T& item) {
    if (item.slot_ >= 0) return;
    item.slot_ = int(list.size());
    list.push_back(&item);
}

template <class T>
void AnimationSystem::delist(std::vector<T*>& list, T& item) {
    // Without this an unlisted player would index the list with -1.
    if (item.slot_ < 0) return;
    list[size_t(item.slot_)] = nullptr;
    item.slot_ = -1;
    holes_ = true;
    // Compacting during the pass would move later players under the loop's index, and one of them
    // would miss its tick.
    if (!running_) compact(list);
}

template <class T>
void AnimationSystem::compact(std::vector<T*>& list) {
    size_t out = 0;
    for (T* item : list) {
        if (!item) continue;
        // Slots are rewritten as players move down, so that a later delist still finds its own
        // entry: [a, null, b] becomes [a, b], and b's slot goes from 2 to 1.
        item->slot_ = int(out);
        list[out++] = item;
    }
    list.resize(out);
}

void AnimationSystem::enlist(Animator& a) {
    enlist(animators_, a);
}
void AnimationSystem::delist(Animator& a) {
    delist(animators_, a);
}
void AnimationSystem::enlist(Animation& a) {
    enlist(animations_, a);
}
void AnimationSystem::delist(Animation& a) {
    delist(animations_, a);
}
void AnimationSystem::enlist(Timeline& t) {
    enlist(timelines_, t);
}
void AnimationSystem::delist(Timeline& t) {
    delist(timelines_, t);
}

void AnimationSystem::animate() {
    const float dt = engine_.time().deltaTime();
    running_ = true;
    memo_.begin();
    // By index and to the current size: members enabled during the pass tick this frame,
    // members disabled leave a hole.
    for (size_t i = 0; i < timelines_.size(); ++i)
        if (Timeline* t = timelines_[i]) t->tick(dt);
    for (size_t i = 0; i < animations_.size(); ++i)
        if (Animation* a = animations_[i]) a->tick(dt);
    for (size_t i = 0; i < animators_.size(); ++i)
        if (Animator* a = animators_[i]) a->tick(dt);
    running_ = false;
    memo_.end();
    if (holes_) {
        compact(timelines_);
        compact(animations_);
        compact(animators_);
        holes_ = false;
    }
}

void AnimationSystem::warnOnce(const std::string& text) {
    // The text that fills the set is still logged, followed by the notice below; after that no new
    // text is remembered or logged.
    if (warned_.size() >= kMaxWarnings || !warned_.insert(text).second) return;
    engine_.log().warning(text);
    if (warned_.size() == kMaxWarnings)
        engine_.log().warning("animation: further new warnings are not logged");
}

size_t AnimationSystem::animatorCount() const {
    // Nulls left by removals during a pass are not counted.
    return size_t(std::count_if(animators_.begin(), animators_.end(), [](auto* a) { return a; }));
}

size_t AnimationSystem::animationCount() const {
    return size_t(std::count_if(animations_.begin(), animations_.end(), [](auto* a) { return a; }));
}

size_t AnimationSystem::timelineCount() const {
    return size_t(std::count_if(timelines_.begin(), timelines_.end(), [](auto* a) { return a; }));
}

}  // namespace engine
