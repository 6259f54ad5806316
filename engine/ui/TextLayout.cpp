/*
 * Turns a UTF-8 string into positioned glyph quads in three passes that share items_ and lines_.
 * decode fills items_ with code points and advances, breakLines cuts them into index ranges, and
 * emit places those lines in the rect and writes the quads. Each pass reads what the one before
 * left, so they run in that order at one pixel size. Best fit repeats the first two at trial sizes
 * before the real run; measure stops after them. y grows upwards.
 */
#include "engine/ui/TextLayout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Font.h"
#include "engine/ui/Utf8.h"

namespace engine {

namespace {

/// Ideographs, kana and full-width forms: a line may break between any two of them.
bool breaksAnywhere(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) ||
           (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Relies on TextAnchor listing three columns per row: LowerCenter is 7, so 7 % 3 = 1 (centre) and
// 7 / 3 = 2 (lower).
int horizontalIndex(TextAnchor a) {
    return int(a) % 3;  // 0 left, 1 centre, 2 right
}
int verticalIndex(TextAnchor a) {
    return int(a) / 3;  // 0 upper, 1 middle, 2 lower
}

}  // namespace

void TextLayout::decode(Font& font, std::string_view utf8, int pixelSize) {
    items_.clear();
    const float space = font.advance(U' ', pixelSize);
    for (size_t pos = 0; pos < utf8.size();) {
        char32_t c = utf8::next(utf8, pos);
        // The '\r' of a CR LF pair is dropped and its '\n' makes the break; a lone '\r' becomes
        // '\n' itself.
        if (c == U'\r' && pos < utf8.size() && utf8[pos] == '\n') continue;
        if (c == U'\r') c = U'\n';
        const float adv = c == U'\t' ? space * kTabSpaces : font.advance(c, pixelSize);
        items_.push_back({c, adv});
    }
}

// Greedy: a line takes items until the next one would overhang. At least one line always results,
// an empty one for empty text, so a later lines_.size() - 1 cannot wrap around.
void TextLayout::breakLines(float maxWidth, bool wrap) {
    lines_.clear();
    size_t start = 0;
    float width = 0;
    // The last place this line may end: the line takes [start, breakEnd) and the next one
    // starts at breakNext (a space at the break is dropped).
    size_t breakEnd = 0, breakNext = 0;
    float breakWidth = 0;
    bool canBreak = false;
    for (size_t i = 0; i < items_.size(); ++i) {
        const Item& it = items_[i];
        if (it.c == U'\n') {
            lines_.push_back({start, i, width});
            start = i + 1;
            width = 0;
            canBreak = false;
            continue;
        }
        if (it.c == U' ') {
            breakEnd = i, breakNext = i + 1, breakWidth = width, canBreak = true;
        } else if (breaksAnywhere(it.c) && i > start) {
            breakEnd = i, breakNext = i, breakWidth = width, canBreak = true;
        }
        // A space never triggers a wrap, it just hangs past the edge. i > start keeps a line's
        // first item however narrow the rect, so a zero width gives one letter per line.
        if (wrap && it.c != U' ' && i > start && width + it.advance > maxWidth + kFitSlack) {
            if (canBreak) {
                lines_.push_back({start, breakEnd, breakWidth});
                start = breakNext;
            } else {
                lines_.push_back({start, i, width});  // a word longer than the line
                start = i;
            }
            // Items carried over are measured again. In "alpha beta gamma", an overflow at item 12
            // breaks at the space, item 10; the new line starts at 11 and its width is the 'g'
            // alone.
            width = 0;
            for (size_t k = start; k < i; ++k)
                width += items_[k].advance;
            canBreak = false;
            if (breaksAnywhere(it.c) && i > start)
                breakEnd = i, breakNext = i, breakWidth = width, canBreak = true;
        }
        width += it.advance;
    }
    lines_.push_back({start, items_.size(), width});
}

void TextLayout::emit(Font& font, const Rect& rect, const TextStyle& style, int pixelSize,
                      TextLayoutResult& out) {
    const FontMetrics m = font.metrics(pixelSize);
    const float lineHeight = m.lineHeight * style.lineSpacing;
    const float blockOne = m.ascender - m.descender;
    size_t shown = lines_.size();
    out.truncated = false;
    if (style.verticalOverflow == VerticalOverflow::Truncate && lineHeight > 0) {
        const float room = rect.height - blockOne + kFitSlack;
        const size_t fit = room < 0 ? 1 : size_t(std::floor(room / lineHeight)) + 1;
        if (fit < shown) {
            shown = std::max<size_t>(1, fit);
            out.truncated = true;
        }
    }
    const float blockHeight = blockOne + lineHeight * float(shown - 1);
    float top;
    // top is the upper edge of the block; a middle-aligned block taller than the rect overhangs
    // equally above and below.
    switch (verticalIndex(style.alignment)) {
        case 0:
            top = rect.top();
            break;
        case 1:
            top = rect.top() - (rect.height - blockHeight) * 0.5f;
            break;
        default:
            top = rect.y + blockHeight;
            break;
    }
    float minX = 1e30f, maxX = -1e30f;
    out.quads.clear();
    for (size_t li = 0; li < shown; ++li) {
        const Line& line = lines_[li];
        float width = line.width;
        // A break drops only one space, so a run of them leaves the rest at the line's end.
        for (size_t k = line.end; k > line.begin && items_[k - 1].c == U' '; --k)
            width -= items_[k - 1].advance;  // trailing spaces do not count for alignment
        float x;
        switch (horizontalIndex(style.alignment)) {
            case 0:
                x = rect.x;
                break;
            case 1:
                x = rect.x + (rect.width - width) * 0.5f;
                break;
            default:
                x = rect.right() - width;
                break;
        }
        x = std::round(x);
        minX = std::min(minX, x);
        maxX = std::max(maxX, x + width);
        const float baseline = std::round(top - m.ascender - lineHeight * float(li));
        for (size_t k = line.begin; k < line.end; ++k) {
            const Item& it = items_[k];
            if (it.c != U' ' && it.c != U'\t') {
                const Glyph& g = font.glyph(it.c, pixelSize);
                if (g.page >= 0) {
                    // Only the drawn position is rounded; x keeps its fraction, so rounding errors
                    // do not add up along the line.
                    const Vec2 p0{std::round(x) + g.offset.x, baseline + g.offset.y};
                    out.quads.push_back({p0, p0 + g.size, g.uv0, g.uv1, g.page});
                }
            }
            x += it.advance;
        }
    }
    out.lineCount = int(shown);
    out.pixelSize = pixelSize;
    if (shown == 0 || minX > maxX) minX = maxX = rect.x;
    out.bounds = {minX, top - blockHeight, maxX - minX, blockHeight};
}

void TextLayout::layout(Font& font, std::string_view utf8, const Rect& rect, const TextStyle& style,
                        TextLayoutResult& out) {
    const bool wrap = style.horizontalOverflow == HorizontalOverflow::Wrap;
    int size = Font::clampSize(int(std::lround(style.fontSize)));
    if (style.bestFit) {
        int lo = Font::clampSize(int(std::lround(std::min(style.minSize, style.maxSize))));
        int hi = Font::clampSize(int(std::lround(std::max(style.minSize, style.maxSize))));
        // The largest size whose lines fit the rect, found by halving; lo when none does.
        auto fitsAt = [&](int px) {
            decode(font, utf8, px);
            breakLines(rect.width, wrap);
            const FontMetrics m = font.metrics(px);
            const float h = (m.ascender - m.descender) +
                            m.lineHeight * style.lineSpacing * float(lines_.size() - 1);
            if (h > rect.height + kFitSlack) return false;
            // When wrapping, a single character wider than the rect is accepted, as no break could
            // narrow it.
            for (const Line& l : lines_)
                if (l.width > rect.width + kFitSlack && (!wrap || l.end - l.begin > 1))
                    return false;
            return true;
        };
        while (lo < hi) {
            // Rounds up so the range shrinks: with lo 8 and hi 9, mid is 9; rounding down would
            // retry 8 for ever once it fits.
            const int mid = (lo + hi + 1) / 2;
            if (fitsAt(mid)) {
                lo = mid;
            } else {
                hi = mid - 1;
            }
        }
        size = lo;
    }
    // Best-fit trials may have left items_ and lines_ at another size, so both are rebuilt here.
    // If the atlas restarts while emit fetches glyphs, earlier quads hold stale coordinates; a
    // second run replaces them.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint32_t generation = font.generation();
        decode(font, utf8, size);
        breakLines(rect.width, wrap);
        emit(font, rect, style, size, out);
        out.fontGeneration = font.generation();
        if (out.fontGeneration == generation) break;  // else the atlas restarted mid-way
    }
}

// Ignores line spacing and, unlike emit, counts trailing spaces in the width.
Vec2 TextLayout::measure(Font& font, std::string_view utf8, int pixelSize) {
    pixelSize = Font::clampSize(pixelSize);
    decode(font, utf8, pixelSize);
    breakLines(0, false);
    float w = 0;
    for (const Line& l : lines_)
        w = std::max(w, l.width);
    const FontMetrics m = font.metrics(pixelSize);
    return {w, (m.ascender - m.descender) + m.lineHeight * float(lines_.size() - 1)};
}

}  // namespace engine
