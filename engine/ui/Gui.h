// The immediate-mode drawing pass for the few components that draw by hand each frame:
// boxes, textures and labels at screen rects (pixels, origin bottom left), drawn over every
// canvas in the order they are asked for.
#pragma once

#include <memory>
#include <string_view>

#include "engine/core/math/Vec.h"
#include "engine/ui/Rect.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class DrawList2D;
class Font;
class Texture;
class UiSystem;

class Gui {
public:
    Gui(UiSystem& ui, DrawList2D& out, Vec2 screenSize) : ui_(ui), out_(out), screen_(screenSize) {}

    Vec2 screenSize() const { return screen_; }
    void box(const Rect& r, const Color& color);
    /// A whole texture stretched over `r`; a null texture draws the colour alone.
    void texture(const Rect& r, const std::shared_ptr<Texture>& t,
                 const Color& tint = Color::white());
    /// Text in the default font (or `font`), `size` pixels per em, inside `r`.
    void label(const Rect& r, std::string_view text, float size = 14,
               const Color& color = Color::white(), TextAnchor alignment = TextAnchor::UpperLeft,
               Font* font = nullptr);

private:
    UiSystem& ui_;
    DrawList2D& out_;
    Vec2 screen_;
    TextLayoutResult scratch_;
};

}  // namespace engine
