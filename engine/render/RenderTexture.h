// An image a camera draws into (a scope view), shown by the UI like any other Texture; its
// pixels live on the GPU only.
#pragma once

#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public Texture {
public:
    static constexpr int kDefaultSize = 512;  ///< pixels per side

    RenderTexture(int width = kDefaultSize, int height = kDefaultSize)
        : Texture(width, height, RenderTargetTag{}) {}
    /// Sizes are clamped to 1..kMaxSize; a new size reallocates the GPU image.
    void resize(int width, int height) { resizeTarget(width, height); }
};

}  // namespace engine
