// How a material's or a world triangle's colour meets what is already drawn.
#pragma once

namespace engine {

enum class BlendMode {
    Opaque,       ///< writes depth, no blending
    Transparent,  ///< alpha blended, drawn back to front after the opaque scene
    Additive,     ///< adds its colour times alpha (flashes, sparks, glows)
};

}  // namespace engine
