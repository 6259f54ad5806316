/*
 * Checks the localisation text format, the conversion for display and the components that depend
 * on the class-wide language. The parsing and display tests call static functions without an
 * engine; the others share a fixture that writes small language files to a temporary folder and
 * points an engine at it. A typical test stores a language number and creates a label, whose
 * waking loads that language, then changes the language or key and reads the label again.
 */
#include "shell/Localize.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Engine.h"
#include "engine/render/Texture.h"
#include "engine/ui/ArabicShaper.h"
#include "shell/FadeCanvas.h"
#include "shell/LocalizeImage.h"
#include "shell/MenuManager2.h"
#include "shell/PrefKeys.h"

namespace game {
namespace {

using Pairs = std::vector<std::pair<std::string, std::string>>;

// Each row holds a name, an input and the pairs expected in order; the name is printed when a row
// fails.
TEST(LocalizeParse, LinesSeparatorsAndTrimming) {
    struct Case {
        const char* name;
        std::string text;
        Pairs expected;
    } cases[] = {
        {"LF", "a=1\nb=2\n", {{"a", "1"}, {"b", "2"}}},
        {"CRLF", "a=1\r\nb=2\r\n", {{"a", "1"}, {"b", "2"}}},
        {"LFCR", "a=1\n\rb=2\n\r", {{"a", "1"}, {"b", "2"}}},
        {"blank lines dropped", "\n\na=1\n\n\nb=2", {{"a", "1"}, {"b", "2"}}},
        {"spaces around =", "  key  =  two words  \n", {{"key", "two words"}}},
        {"second = stays in the value", "k=a=b\n", {{"k", "a=b"}}},
        {"tab before =", "k\tv=w\n", {{"k", "v=w"}}},
        {"= before tab", "k=v\tw\n", {{"k", "v\tw"}}},
        {"no separator skipped", "just words\nk=v\n", {{"k", "v"}}},
        {"empty key is a key", "=value\n", {{"", "value"}}},
        {"escape kept as two characters", "k=one\\ntwo\n", {{"k", "one\\ntwo"}}},
        {"lone CR stays inside", "k=a\rb\n", {{"k", "a\rb"}}},
        {"duplicates in file order", "k=1\nk=2\n", {{"k", "1"}, {"k", "2"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Localize::parse(c.text), c.expected) << c.name;
}

TEST(LocalizeDisplay, LineBreaksAtShowTimeAndArabicShaping) {
    // displayText reads the class-wide language, so it is set before each call.
    Localize::currentLanguage = "English";
    EXPECT_EQ(Localize::displayText("one\\ntwo"), "one\ntwo");
    Localize::currentLanguage = "Arabic";
    EXPECT_EQ(Localize::displayText("نعم"), engine::ArabicShaper::fix("نعم", true, true));
}

/// An engine reading localisation files from a temporary content folder.
struct LocalizeTest : ::testing::Test {
    engine::Engine e;
    std::filesystem::path dir;

    void SetUp() override {
        e.log().setEcho(false);
        // The process id and the test's name keep the folders of parallel runs apart.
        dir = std::filesystem::temp_directory_path() /
              ("kestrel-loc-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir / "localization");
        // In the literal, \\n is a backslash and an n, which the file keeps as an escape, while \n
        // really ends the line.
        write("English", "MENU_PLAY = Play\nTWO = one\\ntwo\n");
        write("French", "MENU_PLAY = Jouer\n");
        write("Arabic", "MENU_PLAY = العب\n");
        // The content root and the preferences must be ready before a label exists, because the
        // first label to wake reads both.
        e.resources().setRoot(dir);
        e.prefs().open(dir / "prefs.db");
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    void write(const char* lang, const char* text) {
        std::ofstream(dir / "localization" / (std::string(lang) + ".txt")) << text;
    }
    engine::Text& label(const char* key) {
        engine::GameObject& g = e.createObject(key);
        // Built inactive so that awake runs with the key already set; with an empty key
        // UpdateLocale would return and leave the text blank.
        g.setActive(false);
        auto& t = g.addComponent<engine::Text>();
        g.addComponent<Localize>().localizationKey = key;
        g.setActive(true);
        return t;
    }
};

TEST_F(LocalizeTest, FirstTextLoadsTheStoredLanguage) {
    // 14 is the number of French, so waking the label loads the French file.
    e.prefs().setInt(pref::kLocale, 14);
    engine::Text& t = label("MENU_PLAY");
    EXPECT_EQ(Localize::currentLanguage.get(), "French");
    EXPECT_EQ(t.text, "Jouer");
    EXPECT_TRUE(Localize::currentLanguageHasBeenSet);
}

TEST_F(LocalizeTest, MissingLanguageFallsBackToEnglishAndKeepsTheNumber) {
    e.prefs().setInt(pref::kLocale, 23);  // Korean: no resource
    engine::Text& t = label("MENU_PLAY");
    EXPECT_TRUE(e.log().contains("Missing locale 'Korean', loading English."));
    EXPECT_EQ(Localize::currentLanguage.get(), "English");
    EXPECT_EQ(t.text, "Play");
    // The store keeps the requested 23 and not English's 10.
    EXPECT_EQ(e.prefs().getInt(pref::kLocale), 23);
    Localize::SetCurrentLanguage(e, 99);  // a number without a name
    EXPECT_TRUE(e.log().contains("Missing locale '99', loading English."));
}

TEST_F(LocalizeTest, MissingEnglishKeepsThePreviousTable) {
    Localize::SetCurrentLanguage(e, 14);
    // With the fallback file gone too, the request for 23 finds nothing to load, and the French
    // table has to survive.
    std::filesystem::remove(dir / "localization" / "English.txt");
    Localize::SetCurrentLanguage(e, 23);
    EXPECT_TRUE(e.log().contains("Locale Language 'English' not found!"));
    EXPECT_EQ(Localize::GetLocalizedString("MENU_PLAY"), "Jouer");
    EXPECT_EQ(Localize::GetLocalizedString("NOPE"), "");
}

TEST_F(LocalizeTest, SettingALanguageStoresSavesAndRefreshes) {
    e.prefs().setInt(pref::kLocale, 10);
    engine::Text& t = label("MENU_PLAY");
    engine::Text& two = label("TWO");
    EXPECT_EQ(two.text, "one\ntwo");
    // 1 selects Arabic, and the existing label must change without being woken again.
    Localize::SetCurrentLanguage(e, 1);
    EXPECT_EQ(t.text, engine::ArabicShaper::fix("العب", true, true));
    // Saved at once: a second store on the same file sees it.
    engine::Log log;
    log.setEcho(false);
    engine::Prefs other(log);
    other.open(dir / "prefs.db");
    EXPECT_EQ(other.getInt(pref::kLocale), 1);
}

TEST_F(LocalizeTest, LocalizeTextFetchesByKey) {
    e.prefs().setInt(pref::kLocale, 10);
    engine::Text& t = label("MENU_PLAY");
    auto* l = t.gameObject().getComponent<Localize>();
    EXPECT_EQ(l->LocalizeText("TWO"), "one\ntwo");
    EXPECT_EQ(t.text, "one\ntwo");
    // A marker that no table holds: an unknown key must return it, and an empty key must leave it
    // in place.
    t.text = "kept";
    EXPECT_EQ(l->LocalizeText("NOPE"), "kept");
    EXPECT_EQ(l->LocalizeText(""), "EMPTY STRING");
    EXPECT_EQ(t.text, "kept");
}

TEST_F(LocalizeTest, ChooserWritesSavesRefreshesAndStartsTheFader) {
    e.prefs().setInt(pref::kLocale, 10);
    engine::Text& t = label("MENU_PLAY");
    engine::GameObject& panel = e.createObject("LoadingPanel");
    panel.setActive(false);
    panel.addComponent<engine::CanvasGroup>();
    auto& fader = panel.addComponent<FadeCanvas>();
    // Starts switched off, so finding it enabled later proves that the chooser climbed to its
    // parent's fader.
    fader.setEnabled(false);
    engine::GameObject& chooser = e.createObject("LocalizationPanel", &panel);
    engine::GameObject& textPanel = e.createObject("TextPanel", &panel);
    textPanel.setActive(false);
    auto& menu = chooser.addComponent<MenuManager2>();
    menu.TextPanel = &textPanel;
    // The chooser wakes here with TextPanel already set; no choice is stored, so awake leaves it
    // open.
    panel.setActive(true);
    EXPECT_TRUE(chooser.activeSelf());  // no language chosen yet: it waits
    EXPECT_FALSE(fader.enabled());

    e.frame(0.1f);
    menu.SetFrench();
    EXPECT_EQ(e.prefs().getInt(pref::kLanguageIsSet), 1);
    EXPECT_EQ(e.prefs().getInt(pref::kLocale), 14);
    EXPECT_EQ(t.text, "Jouer");
    // The table has already been reloaded by now; the raised flag asks for one more reload at a
    // fixed step.
    EXPECT_TRUE(Localize::UpdateLanguage);
    EXPECT_FALSE(chooser.activeSelf());
    EXPECT_TRUE(textPanel.activeSelf());
    EXPECT_TRUE(fader.enabled());
    // This 0.1 s frame includes a fixed step, in which the label's Localize reloads and clears the
    // flag.
    e.frame(0.1f);
    EXPECT_FALSE(Localize::UpdateLanguage);  // served by the next fixed step

    // Once chosen, the chooser closes itself when it wakes.
    engine::GameObject& again = e.createObject("Again");
    // This object has neither a parent nor a TextPanel, so closing must also work without them.
    again.addComponent<MenuManager2>();
    EXPECT_FALSE(again.activeSelf());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Covers both phases of the image's polling: it reschedules itself while no language is set, then
// looks once and stops.
TEST_F(LocalizeTest, ImagesWaitForALanguageAndKeepTheirSpriteWhenNoneIsLocalised) {
    engine::GameObject& g = e.createObject("Flag");
    auto& img = g.addComponent<engine::Image>();
    // Held so that the last check can tell whether the sprite still uses this very texture.
    auto own = engine::Texture::white();
    img.sprite = engine::Sprite(own);
    auto& li = g.addComponent<LocalizeImage>();
    li.localizationKey = "flag";
    // Half a second spans several polls of 0.1 s, so a pending call here shows that polling renews
    // itself.
    for (int i = 0; i < 5; ++i)
        e.frame(0.1f);
    EXPECT_TRUE(
        li.isInvoking(LocalizeImage::k_updateLocaleName));  // no language yet: it keeps polling
    e.prefs().setInt(pref::kLocale, 14);
    label("MENU_PLAY");  // the first text loads the language
    // Three frames give the pending 0.1 s call time to run now that a language is set.
    for (int i = 0; i < 3; ++i)
        e.frame(0.1f);
    EXPECT_FALSE(li.isInvoking(LocalizeImage::k_updateLocaleName));
    EXPECT_EQ(img.sprite.texture, own);  // no localization/UI/French/flag: the sprite stays
}

}  // namespace
}  // namespace game
