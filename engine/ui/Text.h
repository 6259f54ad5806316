// A UI text: a string drawn in a font stack at a size, colour and alignment inside its rect,
// with line breaks, wrapping and optional best fit. The string is drawn exactly as given
// (shaped Arabic included); the layout is kept until the text, its rect or its style changes.
#pragma once

#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/TextLayout.h"

namespace engine {

class Font;

class Text : public Behaviour<Text, Graphic> {
public:
    std::string text;
    std::shared_ptr<Font> font;  ///< null: the UI's default font stack
    int fontSize = 14;           ///< canvas units per em
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;
    bool resizeTextForBestFit = false;
    int resizeTextMinSize = 10, resizeTextMaxSize = 40;  ///< canvas units, for best fit

    static void reflect(Reflector<Text>& r) {
        r.field("text", &Text::text).field("fontSize", &Text::fontSize);
    }

    void draw(const GraphicDraw& d) override;

    /// The layout of the last draw (pixels); empty before the first.
    const TextLayoutResult& layout() const { return layout_; }

    /// Lays the text out for `rect` at `scale` pixels per canvas unit if anything changed
    /// since the last time; returns the layout.
    const TextLayoutResult& layoutFor(UiSystem& ui, const Rect& rect, float scale);

private:
    Font& fontIn(UiSystem& ui);
    TextStyle style(float scale) const;

    TextLayoutResult layout_;
    // What layout_ was made from.
    std::string laidText_;
    Rect laidRect_;
    TextStyle laidStyle_;
    const Font* laidFont_ = nullptr;
    bool laidOut_ = false;
};

}  // namespace engine
