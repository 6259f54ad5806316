/*
 * Steps a real engine at 0.05 s a frame and watches the fill, the speed and the gates of the
 * staged bar. The fixture builds the panel, frame and bar hierarchy on which the search for the
 * fader depends. One test plays the whole fill and records each standstill, while others place the
 * fill and gates by hand to reach a single case.
 */
#include "shell/LoadingBar.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "shell/FadeCanvas.h"

namespace game {
namespace {

constexpr float kBarDt = 0.05f;

/// The loading panel (fader) > frame > bar, as the menu builds it.
struct LoadingBarTest : ::testing::Test {
    engine::Engine e;
    FadeCanvas* fader = nullptr;
    engine::Image* fill = nullptr;
    LoadingBar* bar = nullptr;

    void SetUp() override {
        e.log().setEcho(false);
        engine::GameObject& panel = e.createObject("LoadingPanel");
        // Building under an inactive panel delays waking until the references are set; awake would
        // otherwise find loadingbar empty and leave the fill at 0.5.
        panel.setActive(false);
        panel.addComponent<engine::CanvasGroup>();
        fader = &panel.addComponent<FadeCanvas>();
        // Any value but zero will do, so that the later check for 0 proves the bar wrote it.
        fader->time = 100;
        engine::GameObject& frame = e.createObject("Frame", &panel);
        engine::GameObject& barObj = e.createObject("Bar", &frame);
        fill = &barObj.addComponent<engine::Image>();
        fill->fillAmount = 0.5f;  // waking empties it
        bar = &barObj.addComponent<LoadingBar>();
        bar->loadingbar = fill;
        // At 0.05 s a frame this adds 0.01 a pass, too little to jump over a stage's range.
        bar->speed = 0.2f;
        panel.setActive(true);
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            e.frame(kBarDt);
    }
};

TEST_F(LoadingBarTest, WakingEmptiesTheBar) {
    EXPECT_FLOAT_EQ(fill->fillAmount, 0);
}

/// A stretch of frames in which the fill did not move.
struct Pause {
    float fill;
    int frames;
};

TEST_F(LoadingBarTest, StagesPauseOnceEachAndTheBarEndsFull) {
    std::vector<Pause> pauses;
    float last = fill->fillAmount;
    // The limit of 2000 frames ends the run if the fade is never requested.
    for (int i = 0; i < 2000 && !fader->StartFadeIn; ++i) {
        e.frame(kBarDt);
        if (fill->fillAmount == last) {
            // Frames with the same fill belong to one pause; a different fill opens a new entry.
            if (pauses.empty() || pauses.back().fill != last) pauses.push_back({last, 0});
            ++pauses.back().frames;
        }
        last = fill->fillAmount;
    }
    // Stage pauses of 0.2, 0.15, 0.25, 0.25 and 0.6 s at 0.05 s a frame; rows 3 and 4 pause in
    // consecutive passes with one pass of filling between them.
    const Pause expected[] = {{0.2f, 4}, {0.4f, 3}, {0.61f, 5}, {0.62f, 5}, {0.8f, 12}};
    ASSERT_EQ(pauses.size(), std::size(expected));
    for (size_t i = 0; i < pauses.size(); ++i) {
        // The tolerance covers overshoot: from 0.62, steps of 0.0125 pass 0.8 at about 0.8075.
        EXPECT_NEAR(pauses[i].fill, expected[i].fill, 0.011f) << i;
        EXPECT_EQ(pauses[i].frames, expected[i].frames) << i;
    }
    EXPECT_FLOAT_EQ(fill->fillAmount, 1);
    EXPECT_FLOAT_EQ(bar->speed, 0.3f);
    EXPECT_FLOAT_EQ(fader->time, 0);
    for (bool gate :
         {bar->OnlyOnce, bar->OnlyOnce1, bar->OnlyOnce2, bar->OnlyOnce3, bar->OnlyOnce4})
        EXPECT_FALSE(gate);
}

TEST_F(LoadingBarTest, AJumpPastAStageSkipsItForGood) {
    fill->fillAmount = 0.59f;
    bar->OnlyOnce = false;
    bar->speed = 0.6f;  // 0.03 in one frame: 0.59 -> 0.62
    frames(1);
    EXPECT_NEAR(fill->fillAmount, 0.62f, 1e-4);
    frames(5);                    // row 3's pause
    EXPECT_TRUE(bar->OnlyOnce1);  // row 2 never ran, and now never will
    EXPECT_FALSE(bar->OnlyOnce2);
}

TEST_F(LoadingBarTest, RowsThreeAndFourPauseInConsecutivePasses) {
    bar->OnlyOnce = bar->OnlyOnce1 = false;
    fill->fillAmount = 0.65f;
    // Zero speed holds the fill at 0.65, inside the range that both stages share.
    bar->speed = 0;
    frames(1);  // row 3 starts its 0.25 s pause
    EXPECT_TRUE(bar->OnlyOnce2);
    frames(5);
    EXPECT_FALSE(bar->OnlyOnce2);
    EXPECT_FLOAT_EQ(bar->speed, 0.2f);
    bar->speed = 0;  // keep the fill inside [0.61, 0.7]
    // Row 4 only begins its wait in this frame, so its gate is still set.
    frames(1);
    EXPECT_TRUE(bar->OnlyOnce3);
    frames(5);
    EXPECT_FALSE(bar->OnlyOnce3);
}

TEST_F(LoadingBarTest, AStageThatRanIsPassedWithoutAPause) {
    // 0.25 lies in the first stage's range, so only the cleared gate lets the fill move in both
    // frames.
    fill->fillAmount = 0.25f;
    bar->OnlyOnce = false;
    bar->speed = 0.1f;
    const float before = fill->fillAmount;
    frames(2);
    EXPECT_NEAR(fill->fillAmount, before + 2 * 0.1f * kBarDt, 1e-5);
}

TEST_F(LoadingBarTest, KeepsAskingTheFaderWhileFull) {
    // With the last gate clear too, the first pass reaches the full-bar branch without the 0.6 s
    // wait.
    bar->OnlyOnce = bar->OnlyOnce1 = bar->OnlyOnce2 = bar->OnlyOnce3 = bar->OnlyOnce4 = false;
    fill->fillAmount = 1;
    frames(1);
    EXPECT_TRUE(fader->StartFadeIn);
    // Both fields are undone by hand, so the next frame has to write them again.
    fader->StartFadeIn = false;
    fader->time = 3;
    frames(1);
    EXPECT_TRUE(fader->StartFadeIn);
    EXPECT_FLOAT_EQ(fader->time, 0);
}

}  // namespace
}  // namespace game
