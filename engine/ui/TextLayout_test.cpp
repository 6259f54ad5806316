/*
 * Lays out short strings with the default font files and checks line counts, quads and bounds.
 * Most widths are not hard-coded: rects and expected edges are built from measure or font.metrics
 * at the same pixel size, which checks layout and measure against each other. One layout object
 * serves all calls in a test, so its buffers are reused from string to string.
 */
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/Font.h"

namespace engine {
namespace {

class TextLayoutTest : public ::testing::Test {
protected:
    TextLayoutTest() : font(Font::defaultFiles(), log) { log.setEcho(false); }
    TextLayoutResult run(std::string_view text, Rect rect, TextStyle style) {
        TextLayoutResult r;
        layout.layout(font, text, rect, style, r);
        return r;
    }
    // Declared before font, whose constructor takes it: members are built in this order and
    // destroyed in reverse.
    Log log;
    Font font;
    TextLayout layout;
};

// y grows upwards: the rect spans 100 to 500 across and 50 to 250 up, with its centre at (300,
// 150). The one-pixel tolerance covers emit rounding x to whole pixels.
TEST_F(TextLayoutTest, AlignmentPlacesTheBlockInTheRect) {
    const Rect rect{100, 50, 400, 200};
    const Vec2 size = layout.measure(font, "Hello", 20);
    struct Case {
        TextAnchor anchor;
        float left, bottom;
    } cases[] = {
        {TextAnchor::UpperLeft, 100, 250 - size.y},
        {TextAnchor::UpperCenter, 300 - size.x / 2, 250 - size.y},
        {TextAnchor::UpperRight, 500 - size.x, 250 - size.y},
        {TextAnchor::MiddleLeft, 100, 150 - size.y / 2},
        {TextAnchor::MiddleCenter, 300 - size.x / 2, 150 - size.y / 2},
        {TextAnchor::LowerRight, 500 - size.x, 50},
        {TextAnchor::LowerCenter, 300 - size.x / 2, 50},
    };
    for (const Case& c : cases) {
        TextStyle style;
        style.fontSize = 20;
        style.alignment = c.anchor;
        TextLayoutResult r = run("Hello", rect, style);
        EXPECT_EQ(r.quads.size(), 5u);
        EXPECT_NEAR(r.bounds.x, c.left, 1.0f) << int(c.anchor);
        EXPECT_NEAR(r.bounds.y, c.bottom, 1.0f) << int(c.anchor);
        EXPECT_NEAR(r.bounds.width, size.x, 1.0f);
        for (const GlyphQuad& q : r.quads) {  // glyphs stay inside the text's box
            EXPECT_GE(q.p0.x, r.bounds.x - 2);
            EXPECT_LE(q.p1.x, r.bounds.right() + 2);
        }
    }
}

TEST_F(TextLayoutTest, GlyphsRunLeftToRightInTheOrderGiven) {
    // Shaped Arabic arrives in display order: its first code point is drawn leftmost.
    TextStyle style;
    style.fontSize = 24;
    TextLayoutResult r = run("\uFE8E\uFE92\uFEA3\uFEAE\uFEE3", {0, 0, 500, 100}, style);
    ASSERT_EQ(r.quads.size(), 5u);
    // Quads are pushed in text order, so comparing neighbours is enough.
    for (size_t i = 1; i < r.quads.size(); ++i)
        EXPECT_GT(r.quads[i].p0.x, r.quads[i - 1].p0.x);
}

TEST_F(TextLayoutTest, WrappingBreaksAtSpacesThenInsideLongWords) {
    TextStyle style;
    style.fontSize = 20;
    style.verticalOverflow = VerticalOverflow::Overflow;
    const float twoWords = layout.measure(font, "alpha beta", 20).x;
    // "gamma" does not fit, so the first line ends at the second space, which is not counted in
    // its width.
    TextLayoutResult r = run("alpha beta gamma", {0, 0, twoWords + 2, 500}, style);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_NEAR(r.bounds.width, twoWords, 1.0f);

    const float three = layout.measure(font, "abc", 20).x;
    // Room for three letters and a little over gives abc, def, ghi.
    r = run("abcdefghi", {0, 0, three + 1, 500}, style);
    EXPECT_EQ(r.lineCount, 3);  // a word longer than the line is cut
    EXPECT_EQ(r.quads.size(), 9u);

    // Chinese breaks between any two characters.
    const float two = layout.measure(font, "\u4E2D\u6587", 20).x;
    // Two to a line: 2 + 2 + 1.
    r = run("\u4E2D\u6587\u4E2D\u6587\u4E2D", {0, 0, two + 1, 500}, style);
    EXPECT_EQ(r.lineCount, 3);

    style.horizontalOverflow = HorizontalOverflow::Overflow;
    r = run("alpha beta gamma", {0, 0, 10, 500}, style);
    EXPECT_EQ(r.lineCount, 1);
    // CR LF counts as one break, else there would be four lines.
    r = run("one\ntwo\r\nthree", {0, 0, 10, 500}, style);  // breaks always break
    EXPECT_EQ(r.lineCount, 3);
}

TEST_F(TextLayoutTest, TruncationDropsLinesBelowTheRectButKeepsTheFirst) {
    TextStyle style;
    style.fontSize = 20;
    const FontMetrics m = font.metrics(20);
    const float twoLines = (m.ascender - m.descender) + m.lineHeight;
    // Room left after the first line is one line height plus 1.5, which admits one more line.
    TextLayoutResult r = run("a\nb\nc\nd", {0, 0, 300, twoLines + 1}, style);
    EXPECT_EQ(r.lineCount, 2);
    EXPECT_TRUE(r.truncated);
    EXPECT_EQ(r.quads.size(), 2u);
    // Too low for even one line, yet the first is kept.
    r = run("a\nb", {0, 0, 300, 3}, style);
    EXPECT_EQ(r.lineCount, 1);
    style.verticalOverflow = VerticalOverflow::Overflow;
    r = run("a\nb\nc\nd", {0, 0, 300, twoLines + 1}, style);
    EXPECT_EQ(r.lineCount, 4);
    EXPECT_FALSE(r.truncated);
}

TEST_F(TextLayoutTest, BestFitTakesTheLargestSizeThatFits) {
    TextStyle style;
    style.bestFit = true;
    style.minSize = 8;
    style.maxSize = 60;
    // Without wrapping the text stays on one line, so a larger size cannot fit by breaking it.
    style.horizontalOverflow = HorizontalOverflow::Overflow;
    const Rect rect{0, 0, 200, 200};
    TextLayoutResult r = run("Mission complete", rect, style);
    ASSERT_GT(r.pixelSize, 8);
    ASSERT_LT(r.pixelSize, 60);
    EXPECT_LE(layout.measure(font, "Mission complete", r.pixelSize).x,
              rect.width + TextLayout::kFitSlack);
    // One size up must overhang, which proves the search did not stop early.
    EXPECT_GT(layout.measure(font, "Mission complete", r.pixelSize + 1).x, rect.width);
    // Short text grows to the largest size; text that never fits takes the smallest.
    EXPECT_EQ(run("Go", rect, style).pixelSize, 60);
    EXPECT_EQ(run(std::string(400, 'W'), rect, style).pixelSize, 8);
}

TEST_F(TextLayoutTest, MalformedTextDrawsReplacementGlyphs) {
    TextStyle style;
    // The literal is split because "\xFFb" would be read as one hex escape. 0xFF never occurs in
    // valid UTF-8, so it becomes a single U+FFFD.
    TextLayoutResult r =
        run("a\xFF"
            "b",
            {0, 0, 300, 100}, style);
    EXPECT_EQ(r.quads.size(), 3u);
    r = run("", {0, 0, 300, 100}, style);
    EXPECT_TRUE(r.quads.empty());
    EXPECT_EQ(r.lineCount, 1);
    // A zero-size rect divides by nothing: one character a line, the first line shown.
    r = run("abc", {0, 0, 0, 0}, style);
    // Each line holds one letter, and negative room keeps only the first.
    EXPECT_EQ(r.quads.size(), 1u);
    EXPECT_TRUE(r.truncated);
}

}  // namespace
}  // namespace engine
