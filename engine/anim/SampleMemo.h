// Curve samples taken during one animation pass, shared by all its players: characters made
// together play the same clips in step, so most samples of a frame have already been taken by
// another player at the same clip time. A sample is a pure function of the curve and the
// time, so a remembered one is the same to the bit.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/math/Quat.h"

namespace engine {

class SampleMemo {
public:
    /// Slots of the table; a sample whose slot another one took is simply taken again.
    static constexpr size_t kSlots = 256;

    /// Starts a pass: what earlier passes remembered no longer counts.
    void begin();
    /// Ends the pass, forgets its samples and lets go of the clips it held.
    void end();

    /// `curve`'s value at `time`; `clip` owns the curve, and is held until end() so that the
    /// curve's address stands for it all pass.
    float value(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time) {
        return sample(clip, curve, time).value;
    }
    /// value(), and when it is finite its turn about Euler axis `axis` (0 x, 1 y, 2 z) in
    /// `turn`, as AnimationBinding::axisRotation gives it; false for a value that is not.
    bool turn(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time,
              int axis, Quat& turn) {
        Slot& s = sample(clip, curve, time);
        if (!std::isfinite(s.value)) return false;
        if (s.axis != axis) rotate(s, axis);
        turn = s.rotation;
        return true;
    }

private:
    struct Slot {
        const Curve* curve = nullptr;
        uint32_t time = 0;  ///< the time's bits
        uint32_t pass = 0;  ///< the pass that filled it; 0 is none
        float value = 0;
        int8_t axis = -1;  ///< the axis `rotation` turns about; -1 while not worked out
        Quat rotation;
    };

    /// The slot holding `curve` at `time`, filled now if it held something else. Inline: the
    /// pass asks for every sample of every player.
    Slot& sample(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time) {
        uint32_t bits = 0;
        std::memcpy(&bits, &time, sizeof bits);
        const auto address = reinterpret_cast<uintptr_t>(&curve);
        const uint32_t h = (uint32_t(address >> 4) ^ bits) * 2654435761u;
        Slot& s = slots_[(h >> 24) & (kSlots - 1)];
        if (!(s.pass == pass_ && s.curve == &curve && s.time == bits))
            fill(s, clip, curve, time, bits);
        return s;
    }
    void fill(Slot& s, const std::shared_ptr<const AnimationClip>& clip, const Curve& curve,
              float time, uint32_t bits);
    static void rotate(Slot& s, int axis);
    void forget();
    void hold(const std::shared_ptr<const AnimationClip>& clip);

    std::array<Slot, kSlots> slots_;
    uint32_t pass_ = 0;
    std::vector<std::shared_ptr<const AnimationClip>> held_;
    const AnimationClip* lastHeld_ = nullptr;
};

}  // namespace engine
