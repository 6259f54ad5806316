// Lays out a string in a rectangle: line breaks, word wrapping, alignment, truncation and
// best-fit sizing, producing one textured quad per visible glyph. Characters are placed left
// to right in the order given: shaped right-to-left text arrives in display order and is
// never reshaped here.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/math/Vec.h"
#include "engine/ui/Rect.h"

namespace engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
enum class HorizontalOverflow { Wrap, Overflow };
enum class VerticalOverflow { Truncate, Overflow };

struct TextStyle {
    float fontSize = 14;  ///< pixels per em on screen
    TextAnchor alignment = TextAnchor::UpperLeft;
    HorizontalOverflow horizontalOverflow = HorizontalOverflow::Wrap;
    VerticalOverflow verticalOverflow = VerticalOverflow::Truncate;
    float lineSpacing = 1;  ///< multiple of the font's line height
    bool bestFit = false;  ///< shrink (or grow) to the largest size in [minSize, maxSize] that fits
    float minSize = 10, maxSize = 40;  ///< pixels per em, for best fit
};

struct GlyphQuad {
    Vec2 p0, p1;    ///< bottom left and top right, pixels
    Vec2 uv0, uv1;  ///< top left and bottom right in the atlas page
    int page = 0;   ///< index into Font::pages()
};

struct TextLayoutResult {
    std::vector<GlyphQuad> quads;
    Rect bounds;        ///< the box of the laid-out lines, pixels
    int pixelSize = 0;  ///< the size used (best fit may change it)
    int lineCount = 0;  ///< lines shown
    bool truncated = false;
    uint32_t fontGeneration = 0;  ///< the font's atlas generation the quads refer to
};

class TextLayout {
public:
    static constexpr int kTabSpaces = 4;      ///< a tab advances as far as this many spaces
    static constexpr float kFitSlack = 0.5f;  ///< pixels a line may overhang and still fit

    /// Lays out UTF-8 text (malformed bytes show as U+FFFD) into `out`. Wrapping breaks at
    /// spaces and between CJK characters, or inside a word longer than the line; '\n' always
    /// breaks. With Truncate, lines below the rect are dropped, but the first line always
    /// shows. Reuses this object's buffers, so one instance lays out many texts cheaply.
    void layout(Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style,
                TextLayoutResult& out);

    /// The size, in pixels, that `utf8` would take on one line per '\n' at `pixelSize`.
    Vec2 measure(Font& font, std::string_view utf8, int pixelSize);

private:
    struct Item {
        char32_t c;
        float advance;
    };
    struct Line {
        size_t begin, end;
        float width;
    };
    void decode(Font& font, std::string_view utf8, int pixelSize);
    void breakLines(float maxWidth, bool wrap);
    void emit(Font& font, const Rect& rect, const TextStyle& style, int pixelSize,
              TextLayoutResult& out);

    std::vector<Item> items_;
    std::vector<Line> lines_;
};

}  // namespace engine
