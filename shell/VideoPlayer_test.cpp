/*
 * Runs the start components in a bare engine, in frames of 0.1 s, and checks the scene they reach
 * and the preferences they leave. The fixture stores panel number 4 beforehand, so a written 0 can
 * be told from no write at all.
 */
#include "shell/VideoPlayer.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "shell/Loading_Dot_Animation.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

struct StartTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override {
        e.log().setEcho(false);
        // An empty scene is enough, as only the active scene's name is checked.
        e.scenes().add(std::string(scene::kMainMenu), [](engine::Scene&) {});
        e.prefs().setInt(pref::kPanelNumber, 4);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.frame(0.1f);
    }
};

TEST_F(StartTest, IntroWaitsHalfASecondThenOpensTheMenuAtItsLoadingPanel) {
    e.createObject("Intro").addComponent<VideoPlayer>();
    // Five frames reach 0.5 s, which is 0.4 s after the start, so the splash delay is still
    // running.
    frames(5);  // it starts in the first frame, at 0.1 s
    EXPECT_EQ(e.prefs().getInt(pref::kOpeningAd), 0);
    EXPECT_TRUE(e.prefs().hasKey(pref::kOpeningAd));
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 4);
    frames(1);  // 0.5 s later: LoadLevel writes the panel and starts the asynchronous load
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 0);
    frames(2);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);
}

TEST_F(StartTest, IntroSetToGoOnAtOnceLeavesThePanelNumber) {
    e.createObject("Intro").addComponent<VideoPlayer>().NextLevel = true;
    frames(2);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);
    // The 4 survives because LoadLevel never ran.
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 4);
}

TEST_F(StartTest, LoadingDotsOpenTheMenuAtOnce) {
    e.createObject("Start").addComponent<Loading_Dot_Animation>();
    frames(1);
    EXPECT_EQ(e.prefs().getInt(pref::kPanelNumber), 0);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);
}

}  // namespace
}  // namespace game
