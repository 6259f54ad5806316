/*
 * Draws the uvRect part of the texture as one tinted quad, skipping rects without area.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/DrawList2D.h"

namespace engine {

void RawImage::draw(const GraphicDraw& d) {
    if (d.rect.width <= 0 || d.rect.height <= 0) return;
    d.out.addQuad(texture, d.rect.min(), d.rect.max(), {uvRect.x, uvRect.y},
                  {uvRect.x + uvRect.width, uvRect.y + uvRect.height}, color * d.tint);
}

}  // namespace engine
