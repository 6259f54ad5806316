#include "shell/FadeCanvas.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

constexpr float kDt = 0.125f;  // binary fractions keep the fade's sums exact

/// One panel with its canvas group and fader, and the panel a transition opens.
struct FadeCanvasTest : ::testing::Test {
    engine::Engine e;
    engine::GameObject* panel = nullptr;
    engine::GameObject* next = nullptr;
    engine::CanvasGroup* group = nullptr;
    FadeCanvas* fader = nullptr;

    void SetUp() override {
        e.log().setEcho(false);
        e.scenes().add(std::string(scene::kMainMenu), [](engine::Scene&) {});
        e.scenes().add(std::string(scene::kEnv1), [](engine::Scene&) {});
        next = &e.createObject("Next");
        next->setActive(false);
        make("Panel");
    }
    void make(std::string_view name) {
        panel = &e.createObject(std::string(name));
        panel->setActive(false);
        group = &panel->addComponent<engine::CanvasGroup>();
        group->alpha = 0;
        fader = &panel->addComponent<FadeCanvas>();
        fader->Speed = 1;
        fader->time = 0.5f;
        fader->MainMenu = next;
        panel->setActive(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.frame(kDt);
    }
};

TEST_F(FadeCanvasTest, FadesUpHoldsAndWaitsForStartFadeIn) {
    frames(3);  // fades up at 2 x Speed: 0.25 a frame
    EXPECT_TRUE(fader->FadeOutBool);
    EXPECT_FLOAT_EQ(group->alpha, 0.75f);
    frames(1);
    EXPECT_FALSE(fader->FadeOutBool);
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_FLOAT_EQ(fader->time, 0.375f);  // the hold starts in the frame the fade-up ends
    frames(20);
    EXPECT_FLOAT_EQ(group->alpha, 1);  // no StartFadeIn: holds for ever
    EXPECT_TRUE(group->interactable);
}

TEST_F(FadeCanvasTest, FadesAwayAndOpensTheNextPanel) {
    fader->LoadingToMenu = true;
    fader->StartFadeIn = true;
    frames(4 + 2);  // up, and most of the 0.5 s hold
    EXPECT_FLOAT_EQ(group->alpha, 1);
    EXPECT_TRUE(group->interactable);
    frames(1);  // the hold runs out and the fade away starts in the same frame
    EXPECT_FALSE(group->interactable);
    EXPECT_FLOAT_EQ(group->alpha, 0.875f);
    frames(7);
    EXPECT_TRUE(next->activeSelf());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(fader->LoadingToMenu);
    EXPECT_FALSE(fader->StartFadeIn);  // reset for the next time the panel opens
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(group->interactable);
    EXPECT_FLOAT_EQ(fader->time, 0.5f);
}

TEST_F(FadeCanvasTest, ZeroHoldFadesAwayInTheFrameTheFadeUpEnds) {
    fader->time = 0;
    fader->defaulttime = 0;
    fader->StartFadeIn = true;
    fader->MenuToLevelSelection = true;
    group->alpha = 0.75f;
    frames(1);
    EXPECT_FALSE(fader->FadeOutBool);
    EXPECT_FLOAT_EQ(group->alpha, 0.875f);  // reached 1, then lowered by Speed x dt
}

TEST_F(FadeCanvasTest, NoFlagStaysFadedActiveAndNotInteractable) {
    fader->time = 0;
    fader->StartFadeIn = true;
    frames(30);
    EXPECT_FLOAT_EQ(group->alpha, 0);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(group->interactable);
}

TEST_F(FadeCanvasTest, FlagsFireInTheirOrderOneAtATime) {
    fader->time = 0;
    fader->WeaponSelectionToDogSelection = true;
    fader->LevelSelectionToWeaponSelection = true;
    fader->WeaponSelection = next;
    fader->StartFadeIn = true;
    frames(20);
    EXPECT_FALSE(fader->LevelSelectionToWeaponSelection);
    EXPECT_TRUE(fader->WeaponSelectionToDogSelection);
    EXPECT_TRUE(next->activeSelf());
}

TEST_F(FadeCanvasTest, BeforeLoadingToLoadingOpensTheMenuAtTheLoadingPanel) {
    e.prefs().setInt(pref::kPanelNumber, 4);
    fader->time = 0;
    fader->BeforeLoadingToLoading = true;
    fader->StartFadeIn = true;
    frames(25);
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 0);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);
}

TEST_F(FadeCanvasTest, LevelLoadingPanelLoadsTheStoredSceneOnce) {
    // A scene that does not exist keeps the panel alive, so the count of asks shows.
    e.prefs().setString(pref::kLevelName, "Env-9");
    make(object::kLoadingLevelSelection);
    fader->LoadingToLevel = true;
    fader->StartFadeIn = true;
    frames(4 + 2);
    EXPECT_TRUE(fader->LoadingToLevel);
    frames(1);  // the hold runs out
    EXPECT_FALSE(fader->LoadingToLevel);
    frames(20);  // the hold keeps falling; nothing fades and nothing is asked again
    size_t asks = 0;
    for (const auto& line : e.log().last(engine::Log::kRingLines))
        asks += line.text.find("scene 'Env-9' does not exist") != std::string::npos;
    EXPECT_EQ(asks, 1u);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FLOAT_EQ(group->alpha, 1);

    e.prefs().setString(pref::kLevelName, scene::kEnv1);
    fader->LoadingToLevel = true;
    frames(1);
    EXPECT_EQ(e.activeSceneName(), scene::kEnv1);
}

TEST_F(FadeCanvasTest, MissingCanvasGroupIsLoggedNotFatal) {
    engine::GameObject& bare = e.createObject("Bare");
    bare.addComponent<FadeCanvas>();
    frames(3);
    EXPECT_TRUE(e.log().contains("has no canvas group"));
}

}  // namespace
}  // namespace game
