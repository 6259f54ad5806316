// The sniper-position rig's input: the touch look axes to the look controller, the engine's
// move axes and jump to the motor, Left Shift to boost and hold breath, and the touch buttons,
// the scroll axis and the desktop keys to the rifle set.
#pragma once

#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

class FPSController;
class GunHanddle;

class FPSInputController : public engine::Behaviour<FPSInputController> {
public:
    // Names read from the touch controls and the engine's input.
    static constexpr std::string_view kFire = "Fire", kZoom = "Zoom", kReload = "Reload";
    static constexpr std::string_view kScroll = "Mouse Scroll Wheel";
    static constexpr std::string_view kHorizontal = "Horizontal", kVertical = "Vertical";
    static constexpr std::string_view kJump = "Jump";
    static constexpr std::string_view kBoostKey = "Left Shift", kNextRifleKey = "Q";
    static constexpr std::string_view kOffsetDown = "Z", kOffsetUp = "X", kOffsetLeft = "C",
                                      kOffsetRight = "V";
    static constexpr float kBoost = 1.7f;

    engine::Ref<GunHanddle> gunHanddle;   ///< taken from this object when it wakes
    engine::Ref<FPSController> FPSmotor;  ///< taken from this object when it wakes

    void awake() override;
    void update() override;
    /// The rig's local rotation back to none.
    void Rotate();
};

}  // namespace game
