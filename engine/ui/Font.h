// A font stack with its glyph atlas: each character comes from the first face of the stack
// that has it, rendered once per pixel size by FreeType into RGBA atlas pages (white, with
// the coverage in alpha) that the renderer uploads like any texture.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/math/Vec.h"
#include "engine/render/Texture.h"

namespace engine {

class Log;

/// Where a rendered character sits in the atlas and how it is placed on the pen.
struct Glyph {
    int page = -1;  ///< atlas page; -1 when there is nothing to draw (a space)
    Vec2 uv0, uv1;  ///< top left and bottom right in the page, 0..1
    Vec2 offset;    ///< bottom-left corner of the bitmap from the pen on the baseline, pixels
    Vec2 size;      ///< bitmap size, pixels
};

/// One font file of a stack. A face is tried in stack order, except for characters in its
/// preferred ranges, for which it is tried before the others (the Arabic face draws Arabic
/// even though the Latin face above it has some Arabic forms too).
struct FontFile {
    std::string path;
    std::vector<std::pair<char32_t, char32_t>> preferredRanges;  ///< inclusive code point ranges
};

/// Vertical metrics of the stack's first face at a pixel size; descender is below 0.
struct FontMetrics {
    float ascender = 0, descender = 0, lineHeight = 0;  ///< pixels
};

class Font {
public:
    static constexpr int kPageSize = 1024;        ///< pixels per side of an atlas page
    static constexpr int kMaxPages = 8;           ///< pages before the atlas starts afresh
    static constexpr int kGlyphPadding = 1;       ///< pixels kept clear around each glyph
    static constexpr int kMinPixelSize = 1;       ///< pixels per em
    static constexpr int kMaxPixelSize = 256;     ///< pixels per em; larger sizes are clamped
    static constexpr char32_t kMissing = 0xFFFD;  ///< drawn for characters no face has

    /// A stack of font files. A file that cannot be read is logged and stands as the built-in
    /// bitmap font, so text still shows; an empty list gives the built-in font alone.
    Font(const std::vector<FontFile>& files, Log& log);
    Font(const std::vector<std::string>& paths, Log& log);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// DejaVu Sans (Latin, Cyrillic, Turkish), Noto Sans Arabic, Droid Sans Fallback (Chinese,
    /// Japanese), from the system font folder.
    static const std::vector<FontFile>& defaultFiles();

    /// Pen advance of `c` at `pixelSize`, in pixels; 0 for controls and zero-width marks.
    float advance(char32_t c, int pixelSize);
    /// The rendered glyph of `c`; renders it into the atlas the first time. The reference
    /// stays valid until the next call that renders or the atlas starts afresh.
    const Glyph& glyph(char32_t c, int pixelSize);
    FontMetrics metrics(int pixelSize) const;
    static int clampSize(int pixelSize);

    /// The index in the stack of the face that draws `c`; -1 when none has it (it then draws
    /// as the missing-character glyph).
    int faceFor(char32_t c);
    size_t faceCount() const;
    /// Whether face `i` is the built-in font (its file could not be read).
    bool isBuiltin(size_t i) const;

    const std::vector<std::shared_ptr<Texture>>& pages() const { return pages_; }
    /// Point or bilinear sampling of every page, now and for pages added later.
    void setFilter(FilterMode f);
    FilterMode filter() const { return filter_; }
    /// Grows each time the atlas starts afresh; glyphs fetched before are then stale.
    uint32_t generation() const { return generation_; }

private:
    struct Face;
    struct CharInfo {
        int16_t face = 0;  ///< index in faces_ (the last one is the built-in safety net)
        bool zeroWidth = false;
        char32_t drawAs = 0;  ///< the character rendered: itself, or kMissing
        float emAdvance = 0;  ///< advance per pixel of size (FreeType faces)
    };
    struct SizeCache {
        std::array<int32_t, 128> ascii;  ///< glyph slot by code point, -1 not yet rendered
        std::unordered_map<char32_t, int32_t> other;
        std::vector<Glyph> glyphs;
        SizeCache() { ascii.fill(-1); }
    };

    const CharInfo& info(char32_t c);
    CharInfo lookUp(char32_t c) const;
    SizeCache& sizeCache(int pixelSize);
    Glyph render(const CharInfo& ci, char32_t c, int pixelSize);
    bool place(int w, int h, int& page, int& x, int& y);
    void startAfresh();

    std::vector<std::unique_ptr<Face>> faces_;
    void* library_ = nullptr;  ///< FT_Library, kept opaque here
    std::array<CharInfo, 128> asciiInfo_;
    std::array<bool, 128> asciiKnown_{};
    std::unordered_map<char32_t, CharInfo> otherInfo_;
    std::unordered_map<int, SizeCache> sizes_;
    int lastSize_ = -1;
    SizeCache* lastCache_ = nullptr;

    std::vector<std::shared_ptr<Texture>> pages_;
    static constexpr uint32_t kClearPixel = 0xffffff00u;  ///< white, fully transparent
    size_t currentPage_ = 0;                              ///< the page being filled
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;       ///< packing cursor in that page
    FilterMode filter_ = FilterMode::Bilinear;
    uint32_t generation_ = 0;
};

}  // namespace engine
