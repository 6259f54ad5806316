#include "engine/anim/SampleMemo.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/anim/AnimationBinding.h"

namespace engine {

SampleMemo::SampleMemo() : slots_(kSlots) {}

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

SampleMemo::Slot& SampleMemo::sample(const std::shared_ptr<const AnimationClip>& clip,
                                     const Curve& curve, float time) {
    uint32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    const auto address = reinterpret_cast<uintptr_t>(&curve);
    const uint32_t h = (uint32_t(address >> 4) ^ bits) * 2654435761u;
    Slot& s = slots_[(h >> 24) & (kSlots - 1)];
    if (s.pass == pass_ && s.curve == &curve && s.time == bits) return s;
    hold(clip);
    s.curve = &curve;
    s.time = bits;
    s.pass = pass_;
    s.value = curve.evaluate(time);
    s.axis = -1;
    return s;
}

float SampleMemo::value(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve,
                        float time) {
    return sample(clip, curve, time).value;
}

bool SampleMemo::turn(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve,
                      float time, int axis, Quat& turn) {
    Slot& s = sample(clip, curve, time);
    if (!std::isfinite(s.value)) return false;
    if (s.axis != axis) {
        s.rotation = AnimationBinding::axisRotation(axis, s.value);
        s.axis = int8_t(axis);
    }
    turn = s.rotation;
    return true;
}

}  // namespace engine
