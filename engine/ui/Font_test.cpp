#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/ui/BitmapFont.h"

namespace engine {
namespace {

class FontTest : public ::testing::Test {
protected:
    FontTest() { log.setEcho(false); }
    Log log;
};

TEST_F(FontTest, EachCharacterComesFromTheFirstFaceThatHasIt) {
    Font font(Font::defaultFiles(), log);
    ASSERT_EQ(font.faceCount(), 3u);
    for (size_t i = 0; i < 3; ++i)
        ASSERT_FALSE(font.isBuiltin(i)) << "system font " << i << " is missing";
    struct Case {
        char32_t c;
        int face;
    } cases[] = {
        {U'A', 0},    {0x0416, 0},  // Cyrillic Zhe
        {0x011F, 0},  {0x0131, 0},  // Turkish g-breve, dotless i
        {0x0645, 1},  {0xFEFB, 1},  // Arabic meem; lam-alef ligature (DejaVu has it too)
        {0x4E2D, 2},  {0x3042, 2},  // a Chinese ideograph; Japanese hiragana a
        {U'7', 0},                  // digits stay with the Latin face
        {0xE000, -1},               // private use: nobody has it
    };
    for (const Case& c : cases)
        EXPECT_EQ(font.faceFor(c.c), c.face) << std::hex << uint32_t(c.c);
    // What nobody has still draws (the replacement glyph) and advances.
    EXPECT_GE(font.glyph(0xE000, 20).page, 0);
    EXPECT_GT(font.advance(0xE000, 20), 0);
    EXPECT_EQ(font.advance(0x200B, 20), 0);  // zero-width space
}

TEST_F(FontTest, GlyphsAreCoverageInAWhiteAtlas) {
    Font font(Font::defaultFiles(), log);
    const Glyph& g = font.glyph(U'H', 32);
    ASSERT_GE(g.page, 0);
    EXPECT_GT(g.size.x, 10);
    EXPECT_GT(g.size.y, 18);
    EXPECT_GE(g.offset.y, 0);  // 'H' sits on the baseline
    const Texture& page = *font.pages()[size_t(g.page)];
    int opaque = 0;
    const int x0 = int(g.uv0.x * Font::kPageSize), y0 = int(g.uv0.y * Font::kPageSize);
    for (int y = y0; y < y0 + int(g.size.y); ++y)
        for (int x = x0; x < x0 + int(g.size.x); ++x)
            if ((page.pixel(x, y) & 0xff) > 200) ++opaque;
    EXPECT_GT(opaque, 40);
    EXPECT_EQ(page.pixel(x0, y0) >> 8, 0xffffffu);  // white, whatever the coverage
    // The same glyph again is the cached one; another size is another glyph.
    EXPECT_EQ(&font.glyph(U'H', 32), &g);
    EXPECT_NE(font.glyph(U'H', 16).size.y, g.size.y);
    EXPECT_EQ(font.glyph(U' ', 32).page, -1);
}

TEST_F(FontTest, FilterModeReachesEveryPage) {
    Font font(Font::defaultFiles(), log);
    font.glyph(U'a', 20);
    const uint64_t v = font.pages()[0]->version();
    font.setFilter(FilterMode::Point);
    EXPECT_EQ(font.pages()[0]->filter(), FilterMode::Point);
    EXPECT_GT(font.pages()[0]->version(), v);  // the renderer re-uploads
}

TEST_F(FontTest, AMissingFileFallsBackToTheBuiltInFont) {
    Font font(std::vector<std::string>{"/nonexistent/Nothing.ttf"}, log);
    EXPECT_TRUE(log.contains("font '/nonexistent/Nothing.ttf' cannot be read"));
    ASSERT_TRUE(font.isBuiltin(0));
    const int scale = BitmapFont::scaleFor(21);
    EXPECT_EQ(scale, 3);
    const Glyph& g = font.glyph(U'A', 21);
    ASSERT_GE(g.page, 0);
    EXPECT_EQ(g.size.x, BitmapFont::kCellWidth * scale);
    EXPECT_EQ(g.size.y, BitmapFont::kCellHeight * scale);
    EXPECT_EQ(font.advance(U'A', 21), BitmapFont::kAdvance * scale);
    EXPECT_GE(font.glyph(0x4E2D, 21).page, 0);  // anything else is a box
    EXPECT_EQ(font.metrics(21).lineHeight, BitmapFont::kLineHeight * scale);
}

TEST_F(FontTest, BitmapFontDrawsItsCells) {
    // 'T': a full top row, then the middle column.
    std::vector<uint8_t> t = BitmapFont::render(U'T', 1);
    ASSERT_EQ(t.size(), 15u);
    EXPECT_EQ(std::vector<uint8_t>(t.begin(), t.begin() + 3),
              (std::vector<uint8_t>{255, 255, 255}));
    for (int row = 1; row < 5; ++row) {
        EXPECT_EQ(t[row * 3], 0);
        EXPECT_EQ(t[row * 3 + 1], 255);
        EXPECT_EQ(t[row * 3 + 2], 0);
    }
    EXPECT_EQ(BitmapFont::render(U't', 2), BitmapFont::render(U'T', 2));
}

TEST_F(FontTest, AFullAtlasStartsAfreshWithinItsPageLimit) {
    Font font(Font::defaultFiles(), log);
    // Large Cyrillic and Latin glyphs at many sizes until the pages run out.
    uint32_t generation = font.generation();
    for (int size = 180; size <= 256 && font.generation() == generation; size += 4)
        for (char32_t c = 0x410; c < 0x450; ++c)
            font.glyph(c, size);
    EXPECT_GT(font.generation(), generation);
    EXPECT_LE(font.pages().size(), size_t(Font::kMaxPages));
    const Glyph& g = font.glyph(U'W', 100);  // glyphs still render after the restart
    EXPECT_GE(g.page, 0);
}

}  // namespace
}  // namespace engine
