// The briefing: the cover for 3 s, then the mission's lines from the text tables, typed and
// spoken, a press a line, the poses of its camera, and the hand-over after the last line.
#include "missions/DialogueHandling.h"

#include <gtest/gtest.h>

#include "content/testing/GameTest.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"
#include "shell/PrefKeys.h"

namespace game {
namespace {

// The tables hold no text for this mission's keys, so localizedLine keeps the scene's strings and
// the tests can compare with plain words such as "one".
constexpr int kMissionWithoutTexts = 14;

// Each test calls build first; until then the pointers are null. They point at objects the scene
// created.
class BriefingTest : public content::testing::GameTest {
protected:
    DialogueHandling* briefing = nullptr;
    KillAllEnemies_EnemiesInstantiatingMission* mission = nullptr;
    engine::GameObject *ui = nullptr, *next = nullptr, *loading = nullptr, *hud = nullptr;
    engine::Text* line = nullptr;

    /// A briefing without its typewriter, for a mission without texts: its lines show whole.
    void build(std::vector<std::string> lines) {
        // localizedLine reads this preference to find the mission's keys.
        engine.prefs().setInt(pref::kLevelSelected, kMissionWithoutTexts);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("Director").addComponent<TempGameManager>();
            mission =
                &s.create("Mission").addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
            // Starts disabled, so finding it enabled later shows that end switched it on.
            mission->setEnabled(false);
            ui = &s.create("Briefing UI");
            // The nesting matters: end hides the grandparent of the briefing, which is the UI
            // root, and start hides its first child, which is the panel.
            engine::GameObject& holder = s.create("Holder", ui);
            engine::GameObject& own = s.create("Briefing", &holder);
            engine::GameObject& panel = s.create("Dialogue panel", &own);
            line = &s.create("Line", &panel).addComponent<engine::Text>();
            next = &s.create("Next", &panel);
            loading = &s.create("Loading");
            // Off at first, so that start is what turns the cover on.
            loading->setActive(false);
            hud = &s.create("HUD");
            briefing = &own.addComponent<DialogueHandling>();
            briefing->TextObj = &line->gameObject();
            briefing->NextButtonObj = next;
            briefing->Loading = loading;
            briefing->Text = std::move(lines);
            // The second entry is left empty to run the null checks in the hide and restore loops.
            briefing->ObjectWhichYouWantToDisable = {hud, {}};
            briefing->killAllEnemies_EnemiesInstantiatingMission = mission;
        }));
        // One frame lets start run and schedule AfterLoading.
        frames(1);
    }
};

TEST_F(BriefingTest, ShowsTheNextControlThreeSecondsAfterItsStart) {
    build({"one", "two"});
    EXPECT_TRUE(loading->activeSelf());
    // The control's own flag stays on in this scene, so only activeInHierarchy follows the hidden
    // panel.
    EXPECT_FALSE(next->activeInHierarchy());
    seconds(2.9f);
    EXPECT_FALSE(next->activeInHierarchy());
    // The checks at 2.9 s and 3.1 s lie on either side of the 3 s cover.
    seconds(0.2f);
    EXPECT_TRUE(next->activeInHierarchy());
    EXPECT_FALSE(loading->activeSelf());
    // "HUD" is none of the special names, so the entry is switched off whole and not faded.
    EXPECT_FALSE(hud->activeSelf());
    EXPECT_EQ(line->text, "one");
}

TEST_F(BriefingTest, ThePressAfterTheLastLineHandsTheSceneToTheMission) {
    build({"one", "two"});
    seconds(3.1f);
    // Counter becomes 1, still below the two lines, so nothing is handed over yet.
    briefing->NextButton();
    EXPECT_EQ(line->text, "two");
    EXPECT_FALSE(TempGameManager::CutsceneOver);
    EXPECT_FALSE(mission->enabled());
    // Counter becomes 2, the size of Text, and end runs.
    briefing->NextButton();
    EXPECT_TRUE(mission->enabled());
    EXPECT_TRUE(TempGameManager::CutsceneOver);
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(hud->activeSelf());
}

TEST_F(BriefingTest, AOneLineBriefingEndsAtTheFirstPress) {
    build({"only"});
    seconds(3.1f);
    // Counter goes from 0 to 1, which is already the number of lines.
    briefing->NextButton();
    EXPECT_TRUE(TempGameManager::CutsceneOver);
    EXPECT_TRUE(mission->enabled());
}

// Line keys by mission: later lines share one key, except the second of missions 3 and 4;
// numbers outside the missions have none.
TEST(BriefingLineKeys, FollowTheMissionTable) {
    struct Case {
        int mission, counter;
        const char* key;  ///< null: no key
    };
    for (const Case& c : {Case{1, 0, "leveloo"},
                          {1, 1, "levelot"},
                          {1, 5, "levelot"},
                          {3, 0, "leveltro"},
                          {3, 1, "leveltrt"},
                          {3, 2, "levelttt"},
                          {3, 3, "levelttt"},
                          {4, 0, "levelfo"},
                          {4, 1, "levelfot"},
                          {4, 2, "levelfott"},
                          {30, 1, "levelfortyt"},
                          {0, 0, nullptr},
                          {31, 0, nullptr},
                          {-1, 1, nullptr}}) {
        SCOPED_TRACE(::testing::Message() << c.mission << " line " << c.counter);
        const auto key = DialogueHandling::lineKey(c.mission, c.counter);
        // value_or turns a missing key into a plain mismatch with "none", so the remaining rows
        // still run.
        if (c.key)
            EXPECT_EQ(key.value_or("none"), c.key);
        else
            EXPECT_FALSE(key);
    }
}

// The briefing as the scenes build it: typewriter, localised line and next label, touch
// controls, and the entries the hide rules know.
class FullBriefingTest : public content::testing::GameTest {
protected:
    // Set by build, which may run more than once in a test; the pointers then refer to the newest
    // scene.
    DialogueHandling* briefing = nullptr;
    engine::GameObject *ui = nullptr, *next = nullptr, *touch = nullptr, *difficultyEntry = nullptr,
                       *difficultyPanel = nullptr, *driving = nullptr, *gas = nullptr,
                       *choose = nullptr, *player = nullptr;
    engine::Text *line = nullptr, *label = nullptr;

    // Builds a scene whose texts come from the tables of `language`. With `hideList` false the
    // briefing has no entries to hide or restore.
    void build(int mission, std::vector<std::string> lines, const char* language = "English",
               bool hideList = true) {
        engine.prefs().setInt(pref::kLevelSelected, mission);
        Localize::currentLanguageHasBeenSet = true;
        // The language also decides about speech, since StringForSpeaking returns early unless it
        // is "English".
        Localize::setCurrentLanguage(engine, language);
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("Director").addComponent<TempGameManager>();
            touch = &s.create("TouchControls");
            touch->addComponent<engine::GraphicRaycaster>();
            touch->addComponent<engine::CanvasGroup>();
            ui = &s.create("BriefingUI");
            // The holder is created in place to make the UI root the briefing's grandparent, the
            // object that end hides.
            engine::GameObject& own = s.create("Briefing", &s.create("Holder", ui));
            engine::GameObject& panel = s.create("Panel", &own);
            line = &s.create("Line", &panel).addComponent<engine::Text>();
            // With this component localizedLine goes through LocalizeText and does not read the
            // table directly.
            line->gameObject().addComponent<Localize>();
            next = &s.create("Next", &panel);
            next->setActive(false);  // until the first line is out
            label = &s.create("Label", next).addComponent<engine::Text>();
            // A starting key other than "ok" lets the tests tell whether ChangeTexture has run.
            label->gameObject().addComponent<Localize>().localizationKey = "NEXT";
            difficultyEntry = &s.create(std::string(DialogueHandling::kSelectDifficulty));
            difficultyPanel = &s.create("DifficultyPanel");
            // Off at first, because end shows this panel through the SelectDifficulty field, apart
            // from the hide list's entry.
            difficultyPanel->setActive(false);
            driving = &s.create(std::string(DialogueHandling::kDrivingCanvas));
            // Transparent at first, so an alpha of 1 later must come from end.
            driving->addComponent<engine::CanvasGroup>().alpha = 0;
            gas = &s.create("Gas", driving);
            gas->addComponent<engine::Image>();
            choose = &s.create(std::string(DialogueHandling::kChooseYourControl), driving);
            // Inactive at first, because only restoreEntry turns it on.
            choose->setActive(false);
            player = &s.create(std::string(DialogueHandling::kPlayer));
            // Turned by 40 degrees so that Rotate has something to straighten.
            player->transform().setLocalRotation(engine::Quat::euler(0, 40, 0));
            // Placed on the briefing's own object, where AfterLoading looks for it.
            own.addComponent<TypeWriterEffect>();
            briefing = &own.addComponent<DialogueHandling>();
            briefing->TextObj = &line->gameObject();
            briefing->NextButtonObj = next;
            briefing->TouchControlCanvas = touch;
            briefing->SelectDifficulty = difficultyPanel;
            briefing->DrivingControlCanvas = driving;
            briefing->Text = std::move(lines);
            if (hideList)
                briefing->ObjectWhichYouWantToDisable = {difficultyEntry, driving, player};
        }));
        frames(1);
    }
    engine::Speech& speech() { return engine.system<engine::AudioSystem>()->speech(); }
    /// Runs until the first line is typed out.
    void typed() {
        // build leaves the control's own flag off, so the wait ends when the reveal turns it on.
        // Nothing in NextButton turns it off again, so this cannot time a line that follows a
        // fully typed one.
        ASSERT_TRUE(until([&] { return next->activeSelf(); }, 30));
    }
};

TEST_F(FullBriefingTest, MissionThreeTypesAndSpeaksItsFourLines) {
    // The lines are empty, so whatever text appears must come from the tables.
    build(3, {"", "", "", ""});
    seconds(3.1f);
    const char* keys[] = {"leveltro", "leveltrt", "levelttt", "levelttt"};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const std::string want = Localize::GetLocalizedString(keys[i]);
        // An empty text would match a line that has not been typed at all.
        ASSERT_FALSE(want.empty());
        ASSERT_TRUE(until([&] { return line->text == want; }, 30));
        EXPECT_EQ(briefing->Text[size_t(i)], want);
        // The speech receives the whole line, although the screen gets it letter by letter.
        EXPECT_EQ(speech().lastLine(), want);
        EXPECT_EQ(speech().linesSpoken(), i + 1);
        // The fourth press takes Counter from 3 to 4, the size of Text, and ends the briefing.
        briefing->NextButton();
    }
    EXPECT_TRUE(TempGameManager::CutsceneOver);
}

TEST_F(FullBriefingTest, LinesInOtherLanguagesAreNotSpoken) {
    build(2, {"", ""}, "German");
    seconds(3.1f);
    typed();
    EXPECT_EQ(line->text, Localize::GetLocalizedString("levelto"));
    // Shows the second line, so the count of zero covers both the first line's path and that of a
    // press.
    briefing->NextButton();
    EXPECT_EQ(speech().linesSpoken(), 0);
}

TEST_F(FullBriefingTest, MissionsOutsideTheTableShowOneSpace) {
    // The nearest numbers on either side of missions 1 to 30.
    for (int mission : {0, 31}) {
        SCOPED_TRACE(mission);
        // If the missing-text fallback were taken instead of the space, the line would read
        // "kept".
        build(mission, {"kept"});
        seconds(3.1f);
        typed();
        EXPECT_EQ(line->text, " ");
    }
}

TEST_F(FullBriefingTest, TheNextControlShowsOnceTheLineIsTyped) {
    build(2, {"", ""});
    seconds(3);
    const size_t letters = Localize::GetLocalizedString("levelto").size();  // ASCII
    // The reveal is timed at 0.1 s a letter: a text of 20 letters would be checked 2 s after the
    // cover, with the control still hidden, and again at 2.2 s, with it shown.
    seconds(0.1f * float(letters));
    EXPECT_FALSE(next->activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(FullBriefingTest, TheLastLineRelabelsTheNextControlASecondLater) {
    build(2, {"", ""});
    seconds(3.1f);
    typed();
    EXPECT_EQ(label->text, Localize::GetLocalizedString("NEXT"));
    briefing->NextButton();
    // The label is checked 0.9 s and 1.1 s after the press, on either side of the 1 s relabel
    // delay.
    seconds(0.9f);
    EXPECT_NE(label->text, Localize::GetLocalizedString("ok"));
    seconds(0.2f);
    EXPECT_EQ(label->text, Localize::GetLocalizedString("ok"));
    // The new label does not end the briefing; that takes one more press.
    EXPECT_FALSE(TempGameManager::CutsceneOver);
    briefing->NextButton();
    EXPECT_TRUE(TempGameManager::CutsceneOver);
}

TEST_F(FullBriefingTest, AOneLineBriefingIsNeverRelabelled) {
    build(2, {""});
    seconds(3.1f);
    typed();
    briefing->NextButton();
    // Twice the relabel delay, so a scheduled change would have happened by now.
    seconds(2);
    EXPECT_EQ(label->gameObject().getComponent<Localize>()->localizationKey, "NEXT");
    EXPECT_TRUE(TempGameManager::CutsceneOver);
}

TEST_F(FullBriefingTest, NextMidLineRestartsTheRevealFromEmpty) {
    build(2, {"", ""});
    // Half a second after the cover, only the first few letters are out.
    seconds(3.5f);
    ASSERT_FALSE(line->text.empty());
    briefing->NextButton();
    const std::string second = Localize::GetLocalizedString("leveltt");
    frames(1);
    // After one frame at most one letter can be there; a longer text would be left over from the
    // first line.
    EXPECT_LE(line->text.size(), 1u);
    EXPECT_EQ(second.substr(0, line->text.size()), line->text);
    // The first line never finished, so the control is still off and the wait measures the second
    // line.
    typed();
    EXPECT_EQ(line->text, second);
}

// Checks the hidden state after the cover, then the restored state after the single press that
// ends this one-line briefing.
TEST_F(FullBriefingTest, HidesAndRestoresByTheEntriesNames) {
    build(2, {""});
    seconds(3.1f);
    EXPECT_FALSE(touch->getComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_EQ(touch->getComponent<engine::CanvasGroup>()->alpha, 0);
    EXPECT_FALSE(difficultyEntry->activeSelf());
    EXPECT_TRUE(driving->activeSelf());  // the driving controls only fade
    EXPECT_EQ(gas->getComponent<engine::Image>()->color.a, 0);
    EXPECT_FALSE(player->activeSelf());
    briefing->NextButton();
    EXPECT_FALSE(ui->activeSelf());
    EXPECT_TRUE(difficultyEntry->activeSelf());  // "DifficultyLevel" is not 1
    EXPECT_TRUE(difficultyPanel->activeSelf());
    EXPECT_EQ(gas->getComponent<engine::Image>()->color.a, 1);
    EXPECT_TRUE(choose->activeSelf());
    auto* group = driving->getComponent<engine::CanvasGroup>();
    EXPECT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable && group->blocksRaycasts);
    EXPECT_TRUE(player->activeSelf());
    EXPECT_EQ(briefing->sniperObj.get(), player);
    // Right after the press the player is back but still turned, because Rotate waits 0.1 s.
    EXPECT_NE(player->transform().localRotation().eulerAngles().y, 0);
    // Rotate runs although the briefing UI, and the briefing inside it, is inactive by now.
    seconds(0.2f);
    EXPECT_NEAR(player->transform().localRotation().eulerAngles().y, 0, 1e-3f);
    EXPECT_TRUE(touch->getComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_EQ(touch->getComponent<engine::CanvasGroup>()->alpha, 1);
}

TEST_F(FullBriefingTest, ADifficultyAlreadyChosenKeepsItsEntryHidden) {
    // A stored 1 is the one value for which restoreEntry leaves this entry off.
    engine.prefs().setInt(game::pref::kDifficultyLevel, 1);
    build(2, {""});
    seconds(3.1f);
    briefing->NextButton();
    EXPECT_FALSE(difficultyEntry->activeSelf());
    EXPECT_TRUE(difficultyPanel->activeSelf());  // the field's panel shows all the same
}

TEST_F(FullBriefingTest, AnEmptyHideListStillRestoresTheTouchControls) {
    // An empty list means restoreEntry is never called, so the touch controls depend on end alone.
    build(2, {""}, "English", false);
    seconds(3.1f);
    briefing->NextButton();
    EXPECT_TRUE(touch->getComponent<engine::GraphicRaycaster>()->enabled());
    EXPECT_EQ(touch->getComponent<engine::CanvasGroup>()->alpha, 1);
    EXPECT_TRUE(TempGameManager::CutsceneOver);
}

TEST_F(FullBriefingTest, PressesDuringTheCoverCannotRunPastTheLines) {
    build(2, {"", ""});
    briefing->NextButton();
    // The presses take Counter to 1 and then to 2, which is the size of Text.
    briefing->NextButton();  // ended before the panel came
    ASSERT_TRUE(TempGameManager::CutsceneOver);
    // Runs past the time at which AfterLoading is due; Counter must still be 2, an index with no
    // line behind it.
    seconds(3.5f);
    EXPECT_EQ(briefing->Counter, 2);
    EXPECT_FALSE(ui->activeSelf());
}

TEST_F(FullBriefingTest, ABriefingWithoutLinesShowsOneBlankLine) {
    build(2, {});
    seconds(3.1f);
    // start adds the single entry, and AfterLoading then fills it with the mission's first text.
    ASSERT_EQ(briefing->Text.size(), 1u);
    typed();
    EXPECT_EQ(line->text, Localize::GetLocalizedString("levelto"));
    // From here it behaves like a one-line briefing, and the first press ends it.
    briefing->NextButton();
    EXPECT_TRUE(TempGameManager::CutsceneOver);
}

}  // namespace
}  // namespace game
