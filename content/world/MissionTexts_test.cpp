// The texts the missions and the stage screen look up. A missing key shows nothing (or the
// text a label was built with), so each of the eleven tables must hold every key a briefing,
// the tutorial or the stage screen asks for, with a text of its own, not English left in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "content/missions/MissionBriefing.h"
#include "content/shell/ShellScenes.h"
#include "content/shell/StageScreen.h"
#include "content/testing/GameTest.h"
#include "content/world/MissionTable.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "missions/DialogueHandling.h"
#include "missions/TutorialHandling.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/Localize.h"
#include "shell/ShellNames.h"
#include "store/StagesSelectionWithAnimation.h"

namespace content::world {
namespace {

using game::Localize;

constexpr std::array<const char*, 11> kLanguages = {"English", "Arabic",  "Chinese",  "French",
                                                    "German",  "Italian", "Japanese", "Portuguese",
                                                    "Russian", "Spanish", "Turkish"};

/// The stage screen's objective keys by stage index.
constexpr std::array<const char*, shell::kStageCount> kChapterKeys = {
    "chapterone",     "chaptertwo",       "chapterthree",    "chapterfour",     "chapterfive",
    "chaptersix",     "chapterseven",     "chaptereight",    "chapternine",     "chapterten",
    "chaptereleven",  "chaptertwelve",    "chapterthirteen", "chapterfourteen", "chapterfifteen",
    "chaptersixteen", "chapterseventeen", "chaptereighteen", "chapternineteen", "chaptertwenty"};

/// The keys of every line of the missions' briefings (first, second, third and later).
std::set<std::string> briefingKeys() {
    std::set<std::string> keys;
    for (int mission = 1; mission <= kStoryMissions; ++mission)
        for (int counter = 0; counter < 3; ++counter)
            keys.emplace(*game::DialogueHandling::lineKey(mission, counter));
    return keys;
}

using Entries = std::vector<std::pair<std::string, std::string>>;

class MissionTextsTest : public content::testing::GameTest {
protected:
    std::map<std::string, Entries> tables;

    void SetUp() override {
        for (const char* language : kLanguages) {
            auto text =
                engine.resources().loadText(std::string(Localize::kResourceFolder) + language);
            ASSERT_TRUE(text) << language;
            tables[language] = Localize::parse(*text);
        }
    }

    static std::map<std::string, std::string> byKey(const Entries& entries) {
        return {entries.begin(), entries.end()};
    }

    /// The keys the stage panel's labels are built with, as the menu scene builds it.
    std::set<std::string> stagePanelKeys() {
        shell::registerScenes(engine.scenes());
        EXPECT_TRUE(engine.loadSceneNow(std::string(game::scene::kMainMenu)));
        std::set<std::string> keys{"locked", "unlocked"};  // the lock rule relabels
        auto* panels = game::CanvasPanelHandler::Instance.get();
        if (!panels || !panels->LevelSelection) {
            ADD_FAILURE() << "no stage panel";
            return keys;
        }
        for (Localize* l : panels->LevelSelection->getComponentsInChildren<Localize>(true))
            if (!l->localizationKey.empty()) keys.insert(l->localizationKey);
        return keys;
    }
};

// A repeated key keeps its first text (the loader warns), so a text added below an old one
// would never show; and a key one table lacks shows nothing in that language.
TEST_F(MissionTextsTest, EveryTableHoldsEnglishsKeysOnceEach) {
    std::set<std::string> english;
    for (auto& [key, text] : tables["English"])
        english.insert(key);
    for (auto& [language, entries] : tables) {
        std::set<std::string> seen;
        for (auto& [key, text] : entries)
            EXPECT_TRUE(seen.insert(key).second) << language << ": '" << key << "' repeats";
        for (const std::string& key : english)
            EXPECT_TRUE(seen.contains(key)) << language << " lacks '" << key << "'";
        for (const std::string& key : seen)
            EXPECT_TRUE(english.contains(key)) << language << ": '" << key << "' is not in English";
    }
}

TEST_F(MissionTextsTest, EveryKeyTheMissionsAndTheStageScreenUseIsTranslated) {
    struct Group {
        const char* what;
        std::vector<std::string> keys;
        bool translated;  ///< false: the text may read as in English
    };
    const std::set<std::string> lines = briefingKeys();
    const std::set<std::string> panelKeys = stagePanelKeys();
    const std::vector<Group> groups = {
        {"briefing lines of missions 1-20", {lines.begin(), lines.end()}, true},
        {"briefing next control", {content::missions::kNextLabelKey}, true},
        {"briefing last line's control", {game::DialogueHandling::kLastLineKey}, false},
        {"tutorial steps",
         {game::TutorialHandling::kStepKeys.begin(), game::TutorialHandling::kStepKeys.end()},
         true},
        {"stage objectives", {kChapterKeys.begin(), kChapterKeys.end()}, true},
        {"stage panel labels", {panelKeys.begin(), panelKeys.end()}, true},
    };

    const auto english = byKey(tables["English"]);
    for (const Group& group : groups) {
        SCOPED_TRACE(group.what);
        for (auto& [language, entries] : tables) {
            const auto table = byKey(entries);
            for (const std::string& key : group.keys) {
                auto it = table.find(key);
                if (it == table.end()) {
                    ADD_FAILURE() << language << " lacks '" << key << "'";
                    continue;
                }
                EXPECT_FALSE(it->second.empty()) << language << ": '" << key << "' is empty";
                auto en = english.find(key);
                if (group.translated && language != "English" && en != english.end()) {
                    EXPECT_NE(it->second, en->second)
                        << language << ": '" << key << "' reads as in English";
                }
            }
        }
    }
}

// Each briefing line is two sentences, so a sentence dropped or two texts run together in a
// translation shows; and no two lines share a text (a line pasted in twice).
TEST_F(MissionTextsTest, EachBriefingLineIsTwoSentencesOfItsOwn) {
    auto sentences = [](const std::string& text) {
        int ends = 0;
        for (size_t i = 0; i < text.size(); ++i) {
            const std::string_view rest(text.data() + i, text.size() - i);
            for (std::string_view stop : {".", "!", "?", "。", "！", "؟"})
                if (rest.starts_with(stop)) {
                    // A stop ends a sentence where a space, a line break or the end follows.
                    const size_t next = i + stop.size();
                    if (next == text.size() || text[next] == ' ' || text[next] == '\\' ||
                        stop.size() > 1)
                        ++ends;
                }
        }
        return ends;
    };
    for (auto& [language, entries] : tables) {
        const auto table = byKey(entries);
        std::set<std::string> texts;
        for (const std::string& key : briefingKeys()) {
            auto it = table.find(key);
            if (it == table.end()) continue;  // the table above reports it
            const std::string& text = it->second;
            EXPECT_EQ(sentences(text), 2) << language << " '" << key << "': " << text;
            EXPECT_TRUE(texts.insert(text).second) << language << ": '" << key << "' repeats";
        }
    }
}

// The line box drops what does not fit (vertical truncation), so a long translation would
// lose its second sentence; the stage card's objective box likewise. Shaped Arabic arrives
// in display order, so a line it wraps on its own would read bottom line first: its texts
// break their lines themselves, each line short enough not to wrap.
TEST_F(MissionTextsTest, BriefingLinesAndStageObjectivesFitTheirBoxesInEveryLanguage) {
    stagePanelKeys();  // the menu scene with its stage cards
    auto* stages = engine.findObjectOfType<game::StagesSelectionWithAnimation>(true);
    ASSERT_NE(stages, nullptr);
    engine::Text* objective =
        game::StagesSelectionWithAnimation::cardOf(stages->FirstButton.get()).objective;
    const missions::Briefing briefing =
        missions::addBriefing(*engine.activeScene(), nullptr, nullptr, {" "}, {});
    engine::Text* line = briefing.dialogue->TextObj->getComponent<engine::Text>();
    ASSERT_TRUE(objective && line);
    auto* ui = engine.system<engine::UiSystem>();

    const std::set<std::string> lines = briefingKeys();
    const struct {
        const char* what;
        engine::Text* text;
        std::vector<std::string> keys;
    } boxes[] = {{"briefing line", line, {lines.begin(), lines.end()}},
                 {"stage objective", objective, {kChapterKeys.begin(), kChapterKeys.end()}}};
    for (const auto& box : boxes) {
        const auto* rect = box.text->gameObject().getComponent<engine::RectTransform>();
        // Both boxes hang from one anchor point, so their size is their size delta; laid
        // out at one pixel a canvas unit (the panels are off until shown).
        ASSERT_TRUE(rect && rect->anchorMin == rect->anchorMax) << box.what;
        const engine::Rect area{0, 0, rect->sizeDelta.x, rect->sizeDelta.y};
        for (auto& [language, entries] : tables) {
            const auto table = byKey(entries);
            Localize::currentLanguage = language;  // Arabic is laid out shaped
            for (const std::string& key : box.keys) {
                auto it = table.find(key);
                if (it == table.end()) continue;  // reported above
                box.text->text = Localize::displayText(it->second);
                const auto& laid = box.text->layoutFor(*ui, area, 1);
                EXPECT_FALSE(laid.truncated) << box.what << ", " << language << " '" << key << "' ("
                                             << laid.lineCount << " lines shown)";
                if (language == "Arabic") {
                    const auto breaks =
                        std::count(box.text->text.begin(), box.text->text.end(), '\n');
                    EXPECT_EQ(laid.lineCount, breaks + 1)
                        << box.what << ", '" << key << "' wraps by itself";
                }
            }
        }
    }
}

}  // namespace
}  // namespace content::world
