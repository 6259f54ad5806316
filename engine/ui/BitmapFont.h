// The built-in font: 3 x 5 pixel capitals, digits and ASCII punctuation drawn at a whole
// multiple of their size. It stands in when a font file cannot be read, so text stays legible.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class BitmapFont {
public:
    static constexpr int kCellWidth = 3, kCellHeight = 5;  ///< glyph pixels at scale 1
    static constexpr int kAdvance = 4;                     ///< pixels at scale 1
    static constexpr int kAscender = 6, kDescender = -1;   ///< pixels at scale 1
    static constexpr int kLineHeight = 7;                  ///< pixels at scale 1

    /// The whole-number scale used for a requested pixel size (at least 1).
    static int scaleFor(int pixelSize);
    /// Whether the font has a drawing of its own for `c` (lower case maps to capitals);
    /// anything else draws as a hollow box.
    static bool has(char32_t c);
    /// Coverage (0 or 255) of `c` at `scale`, kCellWidth*scale wide, kCellHeight*scale high,
    /// top row first. A space gives an empty bitmap.
    static std::vector<uint8_t> render(char32_t c, int scale);
};

}  // namespace engine
