// The full-screen pain image: a hit flashes it in the pain colour, fading out.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Image;
}

namespace game {

class PainFade : public engine::Behaviour<PainFade> {
public:
    static constexpr float kTimeRate = 1.15f;  ///< the fade's clock runs this much faster
    static constexpr float kEndShare = 3;      ///< the routine ends at this x fadeLength

    engine::Ref<engine::Image> painImageComponent;

    void awake() override;
    /// Shows `color`'s RGB with its alpha (clamped to 0..1) fading to 0 over `fadeLength` s.
    engine::Routine FadeIn(engine::Color color, float fadeLength);
};

}  // namespace game
