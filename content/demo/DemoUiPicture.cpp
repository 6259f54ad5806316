/*
 * Loads a screenshot once and then answers two questions about its pixels by sampling the
 * rectangles the UI was laid out with. The constructor copies the decoded picture into a buffer,
 * and both checks read it through one accessor that turns UI coordinates into picture rows. A
 * failed load leaves the size at zero, which both checks test before they read a pixel.
 */
#include "content/demo/DemoUiPicture.h"

#include <stb_image.h>

#include <algorithm>
#include <cmath>

#include "content/demo/DemoUi.h"

namespace content::demo {

namespace {
// The panel's channels add up to about 56 of 765, far below this 384, so the panel itself never
// counts as ink.
constexpr int kInkThreshold = 3 * 128;  ///< summed RGB above this is text, below the panel
constexpr int kColourSlack = 15;        ///< per channel, for the swatch
}  // namespace

DemoUiPicture::DemoUiPicture(const std::string& pngFile) {
    int n = 0, w = 0, h = 0;
    stbi_uc* data = stbi_load(pngFile.c_str(), &w, &h, &n, 3);
    // Width and height are set last, so a failed load leaves them at 0 and ok() false.
    if (!data) return;
    rgb_.assign(data, data + size_t(w) * size_t(h) * 3);
    stbi_image_free(data);
    width_ = w;
    height_ = h;
}

const uint8_t* DemoUiPicture::at(int x, int y) const {
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    // Picture rows run down while y runs up: in a 720-row picture y = 0 reads row 719. Coordinates
    // outside are clamped to the edge, which needs a loaded picture.
    return &rgb_[(size_t(height_ - 1 - y) * size_t(width_) + size_t(x)) * 3];
}

bool DemoUiPicture::swatchShows() const {
    if (!ok()) return false;
    const engine::Vec2 c = kSwatchRect.center();
    const uint8_t* p = at(int(c.x), int(c.y));
    auto near = [](uint8_t v, float want) {
        return std::abs(int(v) - int(want * 255)) <= kColourSlack;
    };
    return near(p[0], kSwatchColor.r) && near(p[1], kSwatchColor.g) && near(p[2], kSwatchColor.b);
}

std::string DemoUiPicture::arabicReadsRightToLeft() const {
    if (!ok()) return "no picture";
    const engine::Rect& r = kArabicRect;
    const int x0 = int(r.x), x1 = int(r.right()), y0 = int(r.y), y1 = int(r.top());
    // For each column of the rect, the highest inked y, or -1 where there is no ink.
    std::vector<int> columnTop(size_t(x1 - x0), -1);
    int left = x1, right = x0 - 1, bottom = y1, top = y0 - 1;
    for (int x = x0; x < x1; ++x)
        for (int y = y0; y < y1; ++y) {
            const uint8_t* p = at(x, y);
            if (p[0] + p[1] + p[2] < kInkThreshold) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
            int& t = columnTop[size_t(x - x0)];
            t = std::max(t, y);
        }
    // Without ink, left keeps its start past right, so this catches an empty rect as well as ink
    // one column wide.
    if (left >= right) return "no Arabic ink in the word's rect";
    const int width = right - left + 1;
    auto highest = [&](int from, int to) {
        int h = -1;
        for (int x = from; x < to; ++x)
            h = std::max(h, columnTop[size_t(x - x0)]);
        return h;
    };
    // A word 100 columns wide compares its first 20 columns with those from the 33rd on; the gap
    // between belongs to neither side.
    const int leftTop = highest(left, left + width / 5);
    const int restTop = highest(left + width / 3, right + 1);
    if (leftTop != top) return "the tallest stroke is not at the left end";
    // With ink spanning 40 rows, the left end must rise more than 8 rows above the rest.
    if (leftTop - restTop <= (top - bottom) / 5) return "the alef does not stand out";
    return {};
}

}  // namespace content::demo
