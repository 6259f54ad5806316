#include "engine/ui/ArabicShaper.h"

#include <gtest/gtest.h>

#include "engine/ui/Utf8.h"

namespace engine {
namespace {

/// Code points of the shaped text, for readable expectations.
std::u32string shaped(const char* utf8, bool keepDiacritics = false, bool easternDigits = false) {
    return utf8::decode(ArabicShaper::fix(utf8, keepDiacritics, easternDigits));
}

// Expected values are worked out by hand from the Arabic presentation-form tables: each
// letter takes its isolated, initial, medial or final form by its neighbours, and a
// right-to-left line reads left to right from its last letter.
TEST(ArabicShaper, GoldenWordsAndSentences) {
    struct Case {
        const char* name;
        const char* input;
        std::u32string expected;
    } cases[] = {
        // marhaban: alef final, beh medial, hah initial, reh final, meem initial
        {"word", "\u0645\u0631\u062D\u0628\u0627", U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // salam: lam + alef join into one final ligature after an initial seen
        {"lam-alef", "\u0633\u0644\u0627\u0645", U"\uFEE1\uFEFC\uFEB3"},
        // la alone: the isolated ligature
        {"lam-alef isolated", "\u0644\u0627", U"\uFEFB"},
        // al-mustawa 5: the number stays on the left of a right-to-left line
        {"digits after Arabic", "\u0627\u0644\u0645\u0633\u062A\u0648\u0649 5",
         U"5 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D"},
        // a Latin word inside an Arabic line keeps its own order
        {"Latin inside Arabic", "\u0645\u0631\u062D\u0628\u0627 Ali",
         U"Ali \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // a line that starts in Latin stays left to right; the Arabic run is reversed
        {"Arabic inside Latin", "Level 12 \u0645\u0631\u062D\u0628\u0627",
         U"Level 12 \uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
        // brackets around Arabic are mirrored so that they still enclose it
        {"mirrored brackets", "\u0633\u0644\u0627\u0645 (\u0644\u0627)",
         U"(\uFEFB) \uFEE1\uFEFC\uFEB3"},
        {"plain Latin", "Score: 10/20", U"Score: 10/20"},
        {"empty", "", U""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shaped(c.input), c.expected) << c.name;
}

TEST(ArabicShaper, LinesAreShapedOneByOne) {
    // Two lines keep their order; each is reordered on its own.
    EXPECT_EQ(shaped("\u0644\u0627\r\n\u0633\u0644\u0627\u0645\nOK"),
              U"\uFEFB\n\uFEE1\uFEFC\uFEB3\nOK");
}

TEST(ArabicShaper, DiacriticsAreDroppedOrKeptAfterTheirLetter) {
    // marhaban with fatha, sukun, fatha and fathatan
    const char* vowelled = "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627";
    EXPECT_EQ(shaped(vowelled), U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3");
    // Kept, each mark follows its letter in display order, so a renderer that draws marks
    // over the glyph before them places them right; marks do not break the joining.
    EXPECT_EQ(shaped(vowelled, true), U"\uFE8E\uFE92\u064B\uFEA3\u064E\uFEAE\u0652\uFEE3\u064E");
}

TEST(ArabicShaper, EasternDigits) {
    EXPECT_EQ(shaped("\u0627\u0644\u0645\u0633\u062A\u0648\u0649 25", false, true),
              U"\u0662\u0665 \uFEEF\uFEEE\uFE98\uFEB4\uFEE4\uFEDF\uFE8D");
    EXPECT_EQ(shaped("25", false, false), U"25");
}

TEST(ArabicShaper, MalformedInputComesOutAsReplacement) {
    EXPECT_EQ(shaped("\u0644\u0627\xFF"), U"\uFFFD\uFEFB");
}

}  // namespace
}  // namespace engine
