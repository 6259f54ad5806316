// Reads a screenshot of the demo scene and checks what its UI must show there: the swatch's
// colour, and the Arabic word drawn right to left (its last letter, the tall alef, at the
// left end). Shared by the in-process and the executable's screenshot checks.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace content::demo {

class DemoUiPicture {
public:
    /// Loads a PNG; `ok()` is false when it cannot be read.
    explicit DemoUiPicture(const std::string& pngFile);
    bool ok() const { return width_ > 0; }
    int width() const { return width_; }
    int height() const { return height_; }

    /// RGB of the pixel at (x, y), y up from the bottom as the UI places things.
    const uint8_t* at(int x, int y) const;
    /// Whether the middle of the swatch has the swatch's colour (within 15 of 255 per channel).
    bool swatchShows() const;
    /// Empty when the Arabic word's tallest ink is at its left end and stands out; otherwise
    /// why not.
    std::string arabicReadsRightToLeft() const;

private:
    int width_ = 0, height_ = 0;
    std::vector<uint8_t> rgb_;
};

}  // namespace content::demo
