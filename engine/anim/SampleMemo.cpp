#include "engine/anim/SampleMemo.h"

#include <algorithm>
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

SampleMemo::Slot& SampleMemo::slot(const Curve& curve, uint32_t time) {
    const auto address = reinterpret_cast<uintptr_t>(&curve);
    const uint32_t h = (uint32_t(address >> 4) ^ time) * 2654435761u;
    return slots_[(h >> 24) & (kSlots - 1)];
}

void SampleMemo::hold(const std::shared_ptr<const AnimationClip>& clip) {
    if (clip.get() == lastHeld_) return;
    lastHeld_ = clip.get();
    for (const auto& c : held_)
        if (c == clip) return;
    held_.push_back(clip);
}

float SampleMemo::value(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve,
                        float time) {
    uint32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    Slot& s = slot(curve, bits);
    if (s.pass == pass_ && s.curve == &curve && s.time == bits) return s.value;
    hold(clip);
    s.curve = &curve;
    s.time = bits;
    s.pass = pass_;
    s.value = curve.evaluate(time);
    s.axis = -1;
    return s.value;
}

Quat SampleMemo::turn(const Curve& curve, float time, float degrees, int axis) {
    uint32_t bits = 0;
    std::memcpy(&bits, &time, sizeof bits);
    Slot& s = slot(curve, bits);
    const bool mine = s.pass == pass_ && s.curve == &curve && s.time == bits;
    if (!mine) return AnimationBinding::axisRotation(axis, degrees);
    if (s.axis != axis) {
        s.rotation = AnimationBinding::axisRotation(axis, degrees);
        s.axis = int8_t(axis);
    }
    return s.rotation;
}

}  // namespace engine
