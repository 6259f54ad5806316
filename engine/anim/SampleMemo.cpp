#include "engine/anim/SampleMemo.h"

#include <algorithm>

#include "engine/anim/AnimationBinding.h"

namespace engine {

void SampleMemo::begin() {
    forget();
}

void SampleMemo::end() {
    // The curves of the clips let go may be freed: no slot may count for them any more.
    forget();
    held_.clear();
    lastHeld_ = nullptr;
}

void SampleMemo::forget() {
    if (++pass_ == 0) {  // counted round: no slot may look filled by the new pass
        std::fill(slots_.begin(), slots_.end(), Slot{});
        pass_ = 1;
    }
}

void SampleMemo::hold(const std::shared_ptr<const AnimationClip>& clip) {
    if (clip.get() == lastHeld_) return;
    lastHeld_ = clip.get();
    for (const auto& c : held_)
        if (c == clip) return;
    held_.push_back(clip);
}

void SampleMemo::fill(Slot& s, const std::shared_ptr<const AnimationClip>& clip, const Curve& curve,
                      float time, uint32_t bits) {
    hold(clip);
    s.curve = &curve;
    s.time = bits;
    s.pass = pass_;
    s.value = curve.evaluate(time);
    s.axis = -1;
}

void SampleMemo::rotate(Slot& s, int axis) {
    s.rotation = AnimationBinding::axisRotation(axis, s.value);
    s.axis = int8_t(axis);
}

}  // namespace engine
