// A UI image: a sprite (or a solid colour when it has none) tinted by its colour, drawn whole
// or partly filled, left to right, bottom to top, or as a pie around a corner, an edge or
// the centre.
#pragma once

#include <vector>

#include "engine/render/DrawList2D.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"

namespace engine {

enum class ImageType { Simple, Filled };
enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

/// Fill origins by method: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial90 the
/// pie's corner 0 bottom left, 1 top left, 2 top right, 3 bottom right; Radial180 its edge
/// 0 bottom, 1 left, 2 top, 3 right; Radial360 where it starts 0 bottom, 1 right, 2 top,
/// 3 left.
class Image : public Behaviour<Image, Graphic> {
public:
    Sprite sprite;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    float fillAmount = 1;  ///< 0..1 of the image shown when Filled
    bool fillClockwise = true;
    bool preserveAspect = false;  ///< fit the sprite's aspect inside the rect

    static void reflect(Reflector<Image>& r) {
        r.field("fillAmount", &Image::fillAmount).field("fillOrigin", &Image::fillOrigin);
    }

    void draw(const GraphicDraw& d) override;

    /// The triangles of a rect filled by `method` (screen pixels, uv from uv0 top left to uv1
    /// bottom right); empty when nothing shows. Shared with the marker icons.
    static void fill(const Rect& rect, Vec2 uv0, Vec2 uv1, const Color& color, FillMethod method,
                     int origin, float amount, bool clockwise, std::vector<Vertex2D>& verts,
                     std::vector<uint32_t>& indices);

private:
    bool warnedNaN_ = false;
};

}  // namespace engine
