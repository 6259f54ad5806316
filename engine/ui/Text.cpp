/*
 * Draws a string as glyph quads and keeps the last layout between draws. draw asks layoutFor for
 * the quads, which lays the text out again only when an input to the layout differs from the one
 * it was made with, then emits them in the current colour.
 */
#include "engine/ui/Text.h"

#include "engine/render/DrawList2D.h"
#include "engine/ui/Font.h"
#include "engine/ui/UiSystem.h"

namespace engine {

namespace {
// Has to compare each field that style sets; one left out would let a change to it keep a stale
// layout.
bool sameStyle(const TextStyle& a, const TextStyle& b) {
    return a.fontSize == b.fontSize && a.alignment == b.alignment &&
           a.horizontalOverflow == b.horizontalOverflow &&
           a.verticalOverflow == b.verticalOverflow && a.lineSpacing == b.lineSpacing &&
           a.bestFit == b.bestFit && a.minSize == b.minSize && a.maxSize == b.maxSize;
}
}  // namespace

Font& Text::fontIn(UiSystem& ui) {
    return font ? *font : ui.defaultFont();
}

TextStyle Text::style(float scale) const {
    TextStyle s;
    s.fontSize = float(fontSize) * scale;
    s.alignment = alignment;
    s.horizontalOverflow = horizontalOverflow;
    s.verticalOverflow = verticalOverflow;
    s.lineSpacing = lineSpacing;
    s.bestFit = resizeTextForBestFit;
    s.minSize = float(resizeTextMinSize) * scale;
    s.maxSize = float(resizeTextMaxSize) * scale;
    return s;
}

const TextLayoutResult& Text::layoutFor(UiSystem& ui, const Rect& rect, float scale) {
    Font& f = fontIn(ui);
    const TextStyle s = style(scale);
    // The style holds sizes already multiplied by the scale, so a new canvas scale shows up here
    // too. Colour and tint are not part of the check, so a fade reuses the layout.
    if (!laidOut_ || laidFont_ != &f || layout_.fontGeneration != f.generation() ||
        !(laidRect_ == rect) || !sameStyle(laidStyle_, s) || laidText_ != text) {
        ui.textLayout().layout(f, text, rect, s, layout_);
        laidText_ = text;
        laidRect_ = rect;
        laidStyle_ = s;
        laidFont_ = &f;
        laidOut_ = true;
    }
    return layout_;
}

void Text::draw(const GraphicDraw& d) {
    if (text.empty()) return;
    const TextLayoutResult& l = layoutFor(d.ui, d.rect, d.scale);
    Font& f = fontIn(d.ui);
    const Color c = color * d.tint;
    const auto& pages = f.pages();
    for (const GlyphQuad& q : l.quads)
        if (size_t(q.page) < pages.size())
            d.out.addQuad(pages[size_t(q.page)], q.p0, q.p1, q.uv0, q.uv1, c);
}

}  // namespace engine
