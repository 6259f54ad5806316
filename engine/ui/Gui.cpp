/*
 * Turns each request into quads appended to the draw list at once, so call order is list order.
 * Labels first pass through the text layout, whose glyph quads land in a scratch result kept
 * between calls.
 */
#include "engine/ui/Gui.h"

#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Gui::box(const Rect& r, const Color& color) {
    out_.addQuad(nullptr, r.min(), r.max(), {0, 0}, {1, 1}, color);
}

void Gui::texture(const Rect& r, const std::shared_ptr<Texture>& t, const Color& tint) {
    out_.addQuad(t, r.min(), r.max(), {0, 0}, {1, 1}, tint);
}

void Gui::label(const Rect& r, std::string_view text, float size, const Color& color,
                TextAnchor alignment, Font* font) {
    Font& f = font ? *font : ui_.defaultFont();
    TextStyle style;
    style.fontSize = size;
    style.alignment = alignment;
    ui_.textLayout().layout(f, text, r, style, scratch_);
    const auto& pages = f.pages();
    // Glyphs whose page index lies outside the font's page list are skipped instead of read out of
    // bounds.
    for (const GlyphQuad& q : scratch_.quads)
        if (size_t(q.page) < pages.size())
            out_.addQuad(pages[size_t(q.page)], q.p0, q.p1, q.uv0, q.uv1, color);
}

}  // namespace engine
