// Curve samples taken during one animation pass, shared by all its players: characters made
// together play the same clips in step, so most samples of a frame have already been taken by
// another player at the same clip time. A sample is a pure function of the curve and the
// time, so a remembered one is the same to the bit.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/math/Quat.h"

namespace engine {

class SampleMemo {
public:
    /// Slots of the table; a sample whose slot another one took is simply taken again.
    static constexpr size_t kSlots = 256;

    SampleMemo();

    /// Starts a pass: what earlier passes remembered no longer counts.
    void begin();
    /// Ends the pass, forgets its samples and lets go of the clips it held.
    void end();

    /// `curve`'s value at `time`; `clip` owns the curve, and is held until end() so that the
    /// curve's address stands for it all pass.
    float value(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time);
    /// value(), and when it is finite its turn about Euler axis `axis` (0 x, 1 y, 2 z) in
    /// `turn`, as AnimationBinding::axisRotation gives it; false for a value that is not.
    bool turn(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time,
              int axis, Quat& turn);

private:
    struct Slot {
        const Curve* curve = nullptr;
        uint32_t time = 0;  ///< the time's bits
        uint32_t pass = 0;  ///< the pass that filled it; 0 is none
        float value = 0;
        int8_t axis = -1;  ///< the axis `rotation` turns about; -1 while not worked out
        Quat rotation;
    };

    /// The slot holding `curve` at `time`, filled now if it held something else.
    Slot& sample(const std::shared_ptr<const AnimationClip>& clip, const Curve& curve, float time);
    void forget();
    void hold(const std::shared_ptr<const AnimationClip>& clip);

    std::vector<Slot> slots_;
    uint32_t pass_ = 0;
    std::vector<std::shared_ptr<const AnimationClip>> held_;
    const AnimationClip* lastHeld_ = nullptr;
};

}  // namespace engine
