/*
 * Plays a small cut-scene through real engine frames and checks what it does to two child objects:
 * a splash that an activation track switches and a camera that a clip track moves. The fixture
 * builds the scene with playback off; a test then starts it, advances the clock in fixed steps and
 * reads the objects back. Because time moves through engine.frame(), the animation module's pass
 * is exercised along with the timeline itself.
 */
#include "engine/anim/Timeline.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// 1/32 is exact in binary, so summing it lands exactly on span edges such as 0.25 s (8 frames) and
// the edge checks do not hang on rounding.
constexpr float kTimelineDt = 1.0f / 32;  // s

struct TimelineTest : ::testing::Test {
    Engine engine;
    GameObject* scene = nullptr;  ///< the cut-scene root with the timeline
    GameObject* splash = nullptr;
    GameObject* camera = nullptr;
    Timeline* timeline = nullptr;

    void SetUp() override {
        engine.log().setEcho(false);
        engine.addSystem<AnimationSystem>(engine);
        // Built switched off, as a scene builder sets designer values before anything wakes.
        scene = &engine.createObject("CutScene");
        scene->setActive(false);
        splash = &engine.createObject("Splash", scene);
        camera = &engine.createObject("Camera", scene);
        splash->setActive(false);
        timeline = &scene->addComponent<Timeline>();
        timeline->playOnAwake = false;
        ActivationTrack show;
        show.target = splash;
        show.active = {{0.25f, 0.75f}};
        timeline->activationTracks.push_back(show);
        auto dolly = std::make_shared<AnimationClip>("Dolly", 1.0f);
        // z rises by 10 per second, so a z value reads directly as time into the clip: 2.5 means
        // 0.25 s.
        dolly->addCurve("", "localPosition.z", Curve::linear(0, 0, 1, 10));
        ClipTrack move;
        move.target = camera;
        // No duration is given, so the clip's own 1 s applies and it spans 0.5 to 1.5 s; that end
        // is the timeline's duration.
        move.clips.push_back({dolly, 0.5f});
        timeline->clipTracks.push_back(move);
        scene->setActive(true);
    }
    void seconds(float s) {
        // Adding 0.5 rounds to the nearest whole frame: 0.125 s gives 4 frames, 1.75 s gives 56.
        for (int i = 0, n = int(s / kTimelineDt + 0.5f); i < n; ++i)
            engine.frame(kTimelineDt);
    }
};

TEST_F(TimelineTest, ActivationTrackSwitchesObjectsOnAndOffOverTime) {
    EXPECT_FLOAT_EQ(timeline->duration(), 1.5f);
    timeline->play();
    seconds(0.125f);
    EXPECT_FALSE(splash->activeSelf());
    seconds(0.125f);
    EXPECT_TRUE(splash->activeSelf()) << "the start of a span is included";
    seconds(0.5f);
    EXPECT_FALSE(splash->activeSelf()) << "its end is not";
    EXPECT_TRUE(timeline->isPlaying());
    // From 0.75 s this runs past the end at 1.5 s, where Wrap::None stops playback and so also
    // puts the time back to 0.
    seconds(1);
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_FLOAT_EQ(timeline->time(), 0);
}

TEST_F(TimelineTest, ClipTrackPosesItsTargetAndStopRestoresIt) {
    camera->transform().setLocalPosition({0, 1, -2});
    timeline->play();
    seconds(0.25f);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, -2) << "before its clip: untouched";
    seconds(0.5f);
    // At 0.75 s the clip is 0.25 s in, so z = 10 * 0.25; y has no curve and keeps its value.
    EXPECT_NEAR(camera->transform().localPosition().z, 2.5f, 1e-4);
    EXPECT_FLOAT_EQ(camera->transform().localPosition().y, 1);
    timeline->pause();
    seconds(0.5f);
    EXPECT_NEAR(timeline->time(), 0.75f, 1e-6);
    timeline->setTime(1.5f);
    timeline->evaluate();
    EXPECT_NEAR(camera->transform().localPosition().z, 10, 1e-4);
    timeline->stop();
    EXPECT_FLOAT_EQ(camera->transform().localPosition().z, -2);
}

TEST_F(TimelineTest, WrapModesAndAfterPlayRules) {
    timeline->activationTracks[0].afterPlay = ActivationTrack::AfterPlay::Revert;
    timeline->wrap = Timeline::Wrap::Loop;
    timeline->play();
    seconds(1.75f);  // 0.25 into the second round
    EXPECT_TRUE(timeline->isPlaying());
    EXPECT_NEAR(timeline->time(), 0.25f, 1e-5);
    EXPECT_TRUE(splash->activeSelf());
    timeline->stop();
    EXPECT_FALSE(splash->activeSelf()) << "reverted to how it was when play began";

    timeline->wrap = Timeline::Wrap::Hold;
    timeline->activationTracks[0].afterPlay = ActivationTrack::AfterPlay::Active;
    timeline->play();
    seconds(3);
    EXPECT_TRUE(timeline->isPlaying());
    // 3 s is twice the duration, yet Hold keeps the time at the end and still counts as playing,
    // until stop() applies the after-play rule.
    EXPECT_FLOAT_EQ(timeline->time(), 1.5f);
    EXPECT_NEAR(camera->transform().localPosition().z, 10, 1e-4);
    timeline->stop();
    EXPECT_TRUE(splash->activeSelf());
}

TEST_F(TimelineTest, SwitchingItsOwnObjectOffStopsTicking) {
    ActivationTrack self;
    self.target = scene;
    self.active = {{0, 0.5f}};
    timeline->activationTracks.push_back(self);
    timeline->play();
    // The second track switches off the timeline's own object at 0.5 s, so the remaining 16 frames
    // must not advance the time.
    seconds(1);
    EXPECT_FALSE(scene->activeSelf());
    EXPECT_NEAR(timeline->time(), 0.5f, 1e-5);
    EXPECT_EQ(engine.system<AnimationSystem>()->timelineCount(), 0u);
}

TEST_F(TimelineTest, CloneTargetsItsOwnObjectsAndPlaysOnAwake) {
    timeline->playOnAwake = true;
    GameObject& copy = engine.instantiate(*scene);
    Timeline* t = copy.getComponent<Timeline>();
    ASSERT_NE(t, nullptr);
    // The clone wakes inside instantiate and starts at once; the original woke in SetUp while the
    // flag was still off.
    EXPECT_TRUE(t->isPlaying());
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(t->activationTracks[0].target.get(), copy.findChild("Splash"));
    seconds(0.5f);
    EXPECT_TRUE(copy.findChild("Splash")->activeSelf());
    EXPECT_FALSE(splash->activeSelf());
}

}  // namespace
}  // namespace engine
