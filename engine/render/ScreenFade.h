// A full-screen colour over everything (fades to and from black, pain flashes), drawn
// through the renderer's overlay after the sources registered before it.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class ScreenFade : public Behaviour<ScreenFade> {
public:
    Color color = Color::black();  ///< its alpha multiplies `alpha`
    float alpha = 0;               ///< 0 clear .. 1 covers the screen
    bool ignoreTimeScale = true;   ///< fades run on the real clock (through pauses)

    /// Moves alpha to `target` over `seconds` (0: at once).
    void fadeTo(float target, float seconds);
    bool fading() const { return rate_ > 0; }

    void onEnable() override;
    void onDisable() override;
    void update() override;

private:
    int source_ = 0;
    float target_ = 0, rate_ = 0;  ///< alpha per second
};

}  // namespace engine
