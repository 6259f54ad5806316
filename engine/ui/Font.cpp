/*
 * Resolves characters to faces and keeps their rendered bitmaps in shared atlas pages. A lookup
 * goes through info(), which caches what lookUp() decides for a character at any size; advance()
 * needs no more than that, while glyph() also calls render() and place() the first time a
 * character is asked for at a size. The per-size caches hold atlas positions, so they are dropped
 * together with the page contents when the pages run out, and generation_ tells callers that this
 * happened. Character decisions survive, as they do not depend on the atlas.
 */
#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/BitmapFont.h"

namespace engine {

// One entry of the stack, owning its FreeType face. currentSize remembers the size last set on
// that face, -1 before the first.
struct Font::Face {
    FT_Face ft = nullptr;  ///< null: the built-in bitmap font
    float unitsPerEm = 1;
    int currentSize = -1;
    bool catchAll = false;  ///< the safety net: draws a box for anything
    std::vector<std::pair<char32_t, char32_t>> preferred;

    ~Face() {
        if (ft) FT_Done_Face(ft);
    }
    bool prefers(char32_t c) const {
        for (const auto& [lo, hi] : preferred)
            if (c >= lo && c <= hi) return true;
        return false;
    }
    bool has(char32_t c) const {
        if (!ft) return catchAll || BitmapFont::has(c);
        return FT_Get_Char_Index(ft, FT_ULong(c)) != 0;
    }
};

namespace {

// Controls, including tab and newline, and invisible formatting marks: they get no face, no
// advance and no bitmap.
bool isZeroWidth(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x200B && c <= 0x200F) ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2060 && c <= 0x2069) || c == 0xFEFF;
}

}  // namespace

namespace {
// Without preferred ranges, plain stack order decides.
std::vector<FontFile> plainFiles(const std::vector<std::string>& paths) {
    std::vector<FontFile> out;
    for (const std::string& p : paths)
        out.push_back({p, {}});
    return out;
}
}  // namespace

Font::Font(const std::vector<std::string>& paths, Log& log) : Font(plainFiles(paths), log) {}

Font::Font(const std::vector<FontFile>& files, Log& log) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib) != 0) {
        log.error("font: FreeType did not start; text uses the built-in font");
        lib = nullptr;
    }
    library_ = lib;
    for (const FontFile& file : files) {
        auto face = std::make_unique<Face>();
        face->preferred = file.preferredRanges;
        if (lib && FT_New_Face(lib, file.path.c_str(), 0, &face->ft) == 0 &&
            FT_IS_SCALABLE(face->ft)) {
            // At least 1, because advances and metrics divide by it.
            face->unitsPerEm = std::max<float>(1, face->ft->units_per_EM);
            FT_Select_Charmap(face->ft, FT_ENCODING_UNICODE);
        } else {
            // A file that opened but is not scalable is closed here; the null then selects the
            // built-in font and keeps ~Face from closing it again.
            if (face->ft) FT_Done_Face(face->ft);
            face->ft = nullptr;
            log.warning("font '{0}' cannot be read; the built-in font stands in", file.path);
        }
        faces_.push_back(std::move(face));
    }
    // Must stay last: faceCount() and the searches in lookUp() leave out the final entry by
    // position. It also keeps faces_ non-empty for metrics().
    auto net = std::make_unique<Face>();
    net->catchAll = true;
    faces_.push_back(std::move(net));
}

Font::~Font() {
    faces_.clear();  // faces go before their library
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

const std::vector<FontFile>& Font::defaultFiles() {
    // Arabic, Arabic Supplement, Extended-A and the two presentation-form blocks.
    static const std::vector<FontFile> kFiles = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", {}},
        {"/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf",
         {{0x0600, 0x06FF},
          {0x0750, 0x077F},
          {0x08A0, 0x08FF},
          {0xFB50, 0xFDFF},
          {0xFE70, 0xFEFF}}},
        {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", {}},
    };
    return kFiles;
}

int Font::clampSize(int pixelSize) {
    return std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
}

size_t Font::faceCount() const {
    return faces_.size() - 1;
}

bool Font::isBuiltin(size_t i) const {
    return i < faceCount() && faces_[i]->ft == nullptr;
}

// Chooses in four steps: a face that prefers the character, any face that has it, a face that has
// kMissing, and last the safety net's box. 0xE000, absent from all files, becomes kMissing if some
// face has that.
Font::CharInfo Font::lookUp(char32_t c) const {
    CharInfo ci;
    if (isZeroWidth(c)) {
        ci.zeroWidth = true;
        ci.drawAs = c;
        return ci;
    }
    auto pickFace = [&](size_t i, char32_t want) {
        ci.face = int16_t(i);
        ci.drawAs = want;
        if (FT_Face ft = faces_[i]->ft) {
            FT_Fixed adv = 0;
            // Unscaled advances come in font units, so one division gives a per-em value that
            // serves every pixel size.
            FT_Get_Advance(ft, FT_Get_Char_Index(ft, FT_ULong(want)), FT_LOAD_NO_SCALE, &adv);
            ci.emAdvance = float(adv) / faces_[i]->unitsPerEm;
        }
    };
    auto pick = [&](char32_t want) {
        for (size_t i = 0; i < faces_.size(); ++i) {
            // The safety net only draws boxes for what nobody has, not for U+FFFD's search.
            if (faces_[i]->catchAll && want != c) continue;
            if (!faces_[i]->has(want)) continue;
            pickFace(i, want);
            return true;
        }
        return false;
    };
    // With the default files, 0x0645 lies in 0x0600..0x06FF and goes to face 1 even if face 0 has
    // it.
    for (size_t i = 0; i + 1 < faces_.size(); ++i)
        if (faces_[i]->prefers(c) && faces_[i]->has(c)) return pickFace(i, c), ci;
    for (size_t i = 0; i + 1 < faces_.size(); ++i)
        if (faces_[i]->has(c)) return pickFace(i, c), ci;
    if (pick(kMissing)) return ci;
    pick(c);  // the safety net's box
    return ci;
}

const Font::CharInfo& Font::info(char32_t c) {
    if (c < 128) {
        if (!asciiKnown_[c]) {
            asciiInfo_[c] = lookUp(c);
            asciiKnown_[c] = true;
        }
        return asciiInfo_[c];
    }
    auto it = otherInfo_.find(c);
    // References into an unordered_map survive later insertions, so a returned CharInfo stays
    // valid.
    if (it == otherInfo_.end()) it = otherInfo_.emplace(c, lookUp(c)).first;
    return it->second;
}

// A drawAs that differs from the character means a replacement is drawn, and an index of
// faceCount() is the safety net; both count as not found.
int Font::faceFor(char32_t c) {
    const CharInfo& ci = info(c);
    if (ci.zeroWidth || ci.drawAs != c || size_t(ci.face) >= faceCount()) return -1;
    return ci.face;
}

float Font::advance(char32_t c, int pixelSize) {
    const CharInfo& ci = info(c);
    if (ci.zeroWidth) return 0;
    pixelSize = clampSize(pixelSize);
    // The built-in font advances by whole scaled cells: size 21 gives scale 3 and 12 pixels.
    if (!faces_[ci.face]->ft) return float(BitmapFont::kAdvance * BitmapFont::scaleFor(pixelSize));
    return ci.emAdvance * float(pixelSize);
}

FontMetrics Font::metrics(int pixelSize) const {
    pixelSize = clampSize(pixelSize);
    const Face& f = *faces_.front();
    if (!f.ft) {
        const float s = float(BitmapFont::scaleFor(pixelSize));
        return {BitmapFont::kAscender * s, BitmapFont::kDescender * s, BitmapFont::kLineHeight * s};
    }
    // Font units to pixels: 2048 units per em at size 32 gives k = 1/64.
    const float k = float(pixelSize) / f.unitsPerEm;
    return {f.ft->ascender * k, f.ft->descender * k, f.ft->height * k};
}

// Text tends to ask for one size many times in a row, so the last cache is remembered to skip the
// map lookup. startAfresh() must reset that pointer when it clears the map.
Font::SizeCache& Font::sizeCache(int pixelSize) {
    if (pixelSize != lastSize_ || !lastCache_) {
        lastCache_ = &sizes_[pixelSize];  // node-based map: the address stays put
        lastSize_ = pixelSize;
    }
    return *lastCache_;
}

// Clamping first lets sizes 256 and 300 share one cache. Empty glyphs are stored too, so a space
// or a failed load is not tried again.
const Glyph& Font::glyph(char32_t c, int pixelSize) {
    pixelSize = clampSize(pixelSize);
    SizeCache& sc = sizeCache(pixelSize);
    int32_t* slot;
    if (c < 128) {
        slot = &sc.ascii[c];
    } else {
        auto it = sc.other.find(c);
        if (it == sc.other.end()) it = sc.other.emplace(c, -1).first;
        slot = &it->second;
    }
    if (*slot < 0) {
        // render() may restart the atlas and clear sizes_, which destroys both sc and the entry
        // slot points to. Comparing the counter shows whether they may still be used.
        const uint32_t before = generation_;
        Glyph g = render(info(c), c, pixelSize);
        if (generation_ != before) {  // the atlas started afresh: every slot is gone
            // The new glyph is already in the cleared atlas, so it is recorded in a newly made
            // cache.
            SizeCache& fresh = sizeCache(pixelSize);
            fresh.glyphs.push_back(g);
            int32_t index = int32_t(fresh.glyphs.size() - 1);
            if (c < 128) {
                fresh.ascii[c] = index;
            } else {
                fresh.other[c] = index;
            }
            return fresh.glyphs.back();
        }
        sc.glyphs.push_back(g);
        *slot = int32_t(sc.glyphs.size() - 1);
    }
    return sc.glyphs[size_t(*slot)];
}

Glyph Font::render(const CharInfo& ci, char32_t, int pixelSize) {
    Glyph g;
    if (ci.zeroWidth) return g;
    Face& face = *faces_[ci.face];
    std::vector<uint8_t> coverage;
    int w = 0, h = 0;
    if (!face.ft) {
        const int scale = BitmapFont::scaleFor(pixelSize);
        if (ci.drawAs == U' ') return g;
        coverage = BitmapFont::render(ci.drawAs, scale);
        w = BitmapFont::kCellWidth * scale;
        h = BitmapFont::kCellHeight * scale;
        g.offset = {0, 0};
    } else {
        // A FreeType face holds one current size, so it is set again only when another size was
        // used last.
        if (face.currentSize != pixelSize) {
            FT_Set_Pixel_Sizes(face.ft, 0, FT_UInt(pixelSize));
            face.currentSize = pixelSize;
        }
        if (FT_Load_Char(face.ft, FT_ULong(ci.drawAs), FT_LOAD_RENDER) != 0) return g;
        const FT_GlyphSlot slot = face.ft->glyph;
        const FT_Bitmap& bm = slot->bitmap;
        w = int(bm.width);
        h = int(bm.rows);
        // Only 8-bit coverage can be copied below; anything else gives an empty glyph, though its
        // advance still counts.
        if (w == 0 || h == 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;
        coverage.resize(size_t(w) * h);
        // Copied row by row, as pitch can be larger than the width.
        for (int y = 0; y < h; ++y)
            std::copy_n(bm.buffer + y * bm.pitch, w, coverage.begin() + y * w);
        // bitmap_top is the top edge above the baseline: a top of 10 with 12 rows puts the bottom
        // at -2.
        g.offset = {float(slot->bitmap_left), float(slot->bitmap_top - h)};
    }
    int page, x, y;
    if (!place(w, h, page, x, y)) return g;  // larger than a page: drawn as nothing
    std::vector<uint8_t>& px = pages_[size_t(page)]->editPixels();
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col) {
            // Four bytes per pixel: x = 1, y = 1 starts at byte (1024 + 1) * 4 = 4100.
            uint8_t* p = &px[(size_t(y + row) * kPageSize + size_t(x + col)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = coverage[size_t(row) * w + col];
        }
    g.page = page;
    g.size = {float(w), float(h)};
    g.uv0 = {float(x) / kPageSize, float(y) / kPageSize};
    g.uv1 = {float(x + w) / kPageSize, float(y + h) / kPageSize};
    return g;
}

// Packs glyphs left to right on shelves, each as high as its tallest glyph. From (1, 1), a 20x30
// glyph moves the cursor to x = 22, and the next shelf starts at y = 32 if nothing taller joins.
// The size test up front ensures the loop ends, since an empty page can then hold the glyph.
bool Font::place(int w, int h, int& page, int& x, int& y) {
    const int pad = kGlyphPadding;
    if (w + 2 * pad > kPageSize || h + 2 * pad > kPageSize) return false;
    for (;;) {
        if (currentPage_ < pages_.size()) {
            if (shelfX_ + w + pad > kPageSize) {  // next shelf
                shelfX_ = pad;
                shelfY_ += shelfHeight_ + pad;
                shelfHeight_ = 0;
            }
            if (shelfY_ + h + pad <= kPageSize) {
                page = int(currentPage_);
                x = shelfX_;
                y = shelfY_;
                shelfX_ += w + pad;
                shelfHeight_ = std::max(shelfHeight_, h);
                return true;
            }
            // Space left on this page is given up; later, smaller glyphs do not return to it.
            ++currentPage_;
        }
        // After a restart the pages already exist, so filling resumes at page 0 without a new
        // texture.
        if (currentPage_ >= size_t(kMaxPages)) {
            startAfresh();
        } else if (currentPage_ >= pages_.size()) {
            auto fresh = std::make_shared<Texture>(kPageSize, kPageSize, kClearPixel);
            fresh->setFilter(filter_);
            pages_.push_back(std::move(fresh));
        }
        // Every page change starts at the padded top-left corner, including the one after
        // startAfresh(), which leaves the shelf cursor alone.
        shelfX_ = shelfY_ = pad;
        shelfHeight_ = 0;
    }
}

void Font::startAfresh() {
    // The pages stay (draw lists may still hold them); they are cleared and refilled.
    for (auto& p : pages_) {
        std::vector<uint8_t>& px = p->editPixels();
        for (size_t i = 0; i < px.size(); i += 4) {
            px[i] = px[i + 1] = px[i + 2] = 255;
            px[i + 3] = 0;
        }
    }
    currentPage_ = 0;
    sizes_.clear();
    // It pointed into the map just cleared.
    lastCache_ = nullptr;
    lastSize_ = -1;
    ++generation_;
}

void Font::setFilter(FilterMode f) {
    // Kept so that place() can give the same mode to pages it adds later.
    filter_ = f;
    for (auto& p : pages_)
        p->setFilter(f);
}

}  // namespace engine
