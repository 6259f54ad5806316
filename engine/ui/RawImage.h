// A UI image of a whole texture (a render target such as the scope camera's, or any image)
// through a uv rectangle; it fades with Graphic::crossFadeAlpha.
#pragma once

#include <memory>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Behaviour<RawImage, Graphic> {
public:
    std::shared_ptr<Texture> texture;  ///< null: the colour alone
    /// The part of the texture shown, in uv units (0..1) from its top-left corner.
    Rect uvRect{0, 0, 1, 1};

    void draw(const GraphicDraw& d) override;
};

}  // namespace engine
