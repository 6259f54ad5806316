/*
 * Plays clips on a small hierarchy, Menu / Canvas / Panel, in a real engine and reads the results
 * back from the panel's transform, a component's fields and the log. The tests build their clips,
 * start them by name on an Animation at the root and then step whole frames with seconds(), so
 * playback runs through the AnimationSystem. Clips address objects by a path from the root. Those
 * made by slide() move just the panel's x, so the expected value can be worked out by hand.
 */
#include "engine/anim/Animation.h"

#include <gtest/gtest.h>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 32;  // s; sums of these frame times are exact

/// A UI-panel-like component whose registered fields clips animate.
class PanelView : public Behaviour<PanelView> {
public:
    float alpha = 1;
    Vec3 offset;
    Color tint = Color::white();
    bool visible = false;
    int count = 0;
    // Registered like the other fields but not a number: the test of bad curves uses it as a field
    // that cannot be animated.
    std::string label = "x";
    static void reflect(Reflector<PanelView>& r) {
        r.field("alpha", &PanelView::alpha)
            .field("offset", &PanelView::offset)
            .field("tint", &PanelView::tint)
            .field("visible", &PanelView::visible)
            .field("count", &PanelView::count)
            .field("label", &PanelView::label);
    }
};

// Counts clip events. An event names its function as text, so the names registered here must equal
// the ones the clips use.
class EventCounter : public Behaviour<EventCounter> {
public:
    int hits = 0, starts = 0;
    static void reflect(Reflector<EventCounter>& r) {
        r.method("Hit", &EventCounter::Hit).method("Begin", &EventCounter::Begin);
    }
    void Hit() { ++hits; }
    void Begin() { ++starts; }
};

/// A clip moving the panel's x from `from` to `to` over one second.
std::shared_ptr<AnimationClip> slide(const std::string& name, float from, float to,
                                     WrapMode wrap = WrapMode::Once) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, wrap);
    c->addCurve("Canvas/Panel", "localPosition.x", Curve::linear(0, from, 1, to));
    return c;
}

// The Animation sits on the root and the animated component two levels below it, so the curves
// have to find their targets by path. The engine is a member, so each test starts with a new one,
// and the raw pointers refer to objects living in it.
struct AnimationTest : ::testing::Test {
    Engine engine;
    GameObject* root = nullptr;
    GameObject* panel = nullptr;
    Animation* anim = nullptr;
    PanelView* view = nullptr;
    EventCounter* counter = nullptr;

    void SetUp() override {
        engine.log().setEcho(false);
        engine.addSystem<AnimationSystem>(engine);
        root = &engine.createObject("Menu");
        GameObject& canvas = engine.createObject("Canvas", root);
        panel = &engine.createObject("Panel", &canvas);
        view = &panel->addComponent<PanelView>();
        anim = &root->addComponent<Animation>();
        counter = &root->addComponent<EventCounter>();
    }
    void seconds(float s) {
        // The added half rounds to the nearest number of frames: 0.25 s is 8 frames of 1/32 s.
        for (int i = 0, n = int(s / kDt + 0.5f); i < n; ++i)
            engine.frame(kDt);
    }
    float x() { return panel->transform().localPosition().x; }
    // Counts lines, not occurrences, and sees only what the log's ring still holds.
    int logCount(std::string_view needle) {
        int n = 0;
        for (const auto& line : engine.log().last(Log::kRingLines))
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(AnimationTest, ClipMovesRegisteredFieldsAndAChildTransformByPath) {
    auto clip = std::make_shared<AnimationClip>("SettingOn", 1.0f);
    clip->addFieldCurve("Canvas/Panel", "PanelView", "alpha", Curve::linear(0, 0, 1, 1))
        .addFieldCurve("Canvas/Panel", "PanelView", "offset.y", Curve::linear(0, 0, 1, 4))
        .addFieldCurve("Canvas/Panel", "PanelView", "tint.a", Curve::linear(0, 1, 1, 0))
        .addFieldCurve("Canvas/Panel", "PanelView", "visible", Curve::constant(0, 1, 1))
        .addFieldCurve("Canvas/Panel", "PanelView", "count", Curve::linear(0, 0, 1, 10))
        .addCurve("Canvas/Panel", "localPosition.x", Curve::linear(0, 0, 1, 100))
        .addCurve("Canvas", "localEulerAngles.z", Curve::linear(0, 0, 1, 90))
        // A quaternion half-turn about Y, (0, 1, 0, 0) at the end; normalised when sampled.
        .addCurve("Canvas/Panel", "localRotation.y", Curve::linear(0, 0, 1, 1))
        .addCurve("Canvas/Panel", "localRotation.w", Curve::linear(0, 1, 1, 0));
    anim->addClip(clip);
    ASSERT_TRUE(anim->play("SettingOn"));
    // Halfway, the linear curves stand in the middle of their two values. The rotation samples y
    // and w at 0.5 each, which normalises to a quarter turn, hence the 90 degrees below.
    seconds(0.5f);
    EXPECT_NEAR(view->alpha, 0.5f, 1e-5);
    EXPECT_NEAR(view->offset.y, 2, 1e-5);
    EXPECT_NEAR(view->tint.a, 0.5f, 1e-5);
    EXPECT_FLOAT_EQ(view->tint.r, 1) << "parts a clip leaves alone stay";
    EXPECT_TRUE(view->visible);
    EXPECT_EQ(view->count, 5);
    EXPECT_NEAR(x(), 50, 1e-3);
    EXPECT_NEAR(root->findChild("Canvas")->transform().localEulerAngles().z, 45, 1e-3);
    EXPECT_NEAR(Quat::angle(Quat::identity(), panel->transform().localRotation()), 90, 1e-2);
}

TEST_F(AnimationTest, BadCurvesLogOnceAndTheRestStillPlays) {
    auto clip = std::make_shared<AnimationClip>("Broken", 1.0f, WrapMode::Loop);
    // The first five curves fail for different reasons: no such object, no such property, no such
    // component, a field that holds text, and a part that a vector does not have. The last curve
    // is valid and must play in spite of them.
    clip->addCurve("Canvas/Missing", "localPosition.x", Curve::constant(0, 1, 5))
        .addCurve("Canvas/Panel", "position.q", Curve::constant(0, 1, 5))
        .addFieldCurve("Canvas/Panel", "Slider", "value", Curve::constant(0, 1, 5))
        .addFieldCurve("Canvas/Panel", "PanelView", "label", Curve::constant(0, 1, 5))
        .addFieldCurve("Canvas/Panel", "PanelView", "offset.w", Curve::constant(0, 1, 5))
        .addFieldCurve("Canvas/Panel", "PanelView", "alpha", Curve::constant(0, 1, 0.25f));
    anim->addClip(clip);
    anim->play("Broken");
    // These 32 frames would show a warning that is repeated per frame.
    seconds(1);
    EXPECT_FLOAT_EQ(view->alpha, 0.25f);
    EXPECT_EQ(logCount("'Canvas/Missing' not found"), 1);
    EXPECT_EQ(logCount("no transform property 'position.q'"), 1);
    EXPECT_EQ(logCount("no component 'Slider'"), 1);
    EXPECT_EQ(logCount("no animatable field 'label'"), 1);
    EXPECT_EQ(logCount("no animatable field 'offset.w'"), 1);
    EXPECT_FALSE(anim->play("Nope"));
    // Asked twice to show that the second refusal is not logged again.
    EXPECT_FALSE(anim->play("Nope"));
    EXPECT_EQ(logCount("no clip 'Nope'"), 1);
}

TEST_F(AnimationTest, WrapModesDecideWhatHappensPastTheEnd) {
    struct Case {
        WrapMode wrap;
        float x;  ///< 1.25 s into a 1 s clip from 0 to 1
        bool playing;
    };
    // 1.25 s is a quarter of a second past the end: Loop is 0.25 into its second round, and
    // PingPong is on its way back at 1 - 0.25 = 0.75.
    const Case cases[] = {
        {WrapMode::Once, 1, false},  // stopped at the end; the last pose stays
        {WrapMode::Loop, 0.25f, true},
        {WrapMode::PingPong, 0.75f, true},
        {WrapMode::ClampForever, 1, true},
    };
    for (const Case& c : cases) {
        // Each case reuses the name "Slide", so a clip added under a known name has to take the
        // place of the earlier one.
        anim->addClip(slide("Slide", 0, 1, c.wrap));
        anim->play("Slide");
        seconds(1.25f);
        EXPECT_NEAR(x(), c.x, 1e-4) << int(c.wrap);
        EXPECT_EQ(anim->isPlaying("Slide"), c.playing) << int(c.wrap);
        // Stopping rewinds, so the next case starts from 0 and not from where this one ended.
        anim->stop();
    }
    // The component's wrap mode stands in for clips that say Default.
    anim->wrapMode = WrapMode::Loop;
    anim->addClip(slide("Plain", 0, 1, WrapMode::Default));
    anim->play("Plain");
    seconds(1.25f);
    EXPECT_NEAR(x(), 0.25f, 1e-4);
}

TEST_F(AnimationTest, NegativeSpeedPlaysFromTheEndBackwards) {
    anim->addClip(slide("Slide", 0, 1));
    anim->state("Slide")->speed = -1;
    // Played from its end at 1 s, the clip stands at 0.75 after a quarter of a second; another
    // second would lead to -0.25, and it stops at 0 instead.
    anim->play("Slide");
    seconds(0.25f);
    EXPECT_NEAR(x(), 0.75f, 1e-4);
    EXPECT_NEAR(anim->state("Slide")->normalizedTime(), 0.75f, 1e-4);
    seconds(1);
    EXPECT_NEAR(x(), 0, 1e-4);
    EXPECT_FALSE(anim->isPlaying());
}

TEST_F(AnimationTest, PlayDoesNotRewindAndStopDoes) {
    anim->addClip(slide("Slide", 0, 1));
    anim->play("Slide");
    seconds(0.5f);
    // A second play of a running clip leaves its time alone: 0.5 + 0.25 gives the 0.75 below,
    // where a rewind would give 0.25.
    anim->play("Slide");
    seconds(0.25f);
    EXPECT_NEAR(anim->state("Slide")->time, 0.75f, 1e-5);
    anim->stop("Slide");
    EXPECT_FALSE(anim->isPlaying("Slide"));
    EXPECT_FLOAT_EQ(anim->state("Slide")->time, 0);
    EXPECT_NEAR(x(), 0.75f, 1e-4) << "stopping leaves the pose";
}

TEST_F(AnimationTest, CrossFadeMovesWeightsLinearlyAndStopsTheOldClip) {
    anim->addClip(slide("Left", 0, 0, WrapMode::Loop));
    anim->addClip(slide("Right", 1, 1, WrapMode::Loop));
    anim->play("Left");
    seconds(0.25f);
    // The clips hold x at 0 and at 1, so x equals the weight of "Right": after 0.25 s half of the
    // 0.5 s fade has passed.
    anim->crossFade("Right", 0.5f);
    seconds(0.25f);
    EXPECT_NEAR(anim->state("Left")->weight, 0.5f, 1e-5);
    EXPECT_NEAR(anim->state("Right")->weight, 0.5f, 1e-5);
    EXPECT_NEAR(x(), 0.5f, 1e-4);
    EXPECT_EQ(anim->currentState()->name(), "Left");  // ties go to the first
    seconds(0.25f);
    EXPECT_NEAR(x(), 1, 1e-4);
    EXPECT_FALSE(anim->isPlaying("Left"));
    EXPECT_TRUE(anim->isPlaying("Right"));
    EXPECT_EQ(anim->currentState()->name(), "Right");
}

TEST_F(AnimationTest, BlendAddsAClipWithoutStoppingTheOthers) {
    panel->transform().setLocalPosition({2, 0, 0});  // the rest value the blend shares with
    anim->addClip(slide("Breathe", 4, 4, WrapMode::Loop));
    // The share that the clip does not take stays with the rest value: 0.5 * 4 + 0.5 * 2 = 3.
    anim->blend("Breathe", 0.5f, 0.25f);
    seconds(0.25f);
    EXPECT_NEAR(anim->state("Breathe")->weight, 0.5f, 1e-5);
    EXPECT_NEAR(x(), 3, 1e-4);
    anim->blend("Breathe", 0, 0);
    seconds(kDt);
    EXPECT_TRUE(anim->isPlaying("Breathe")) << "a blend to 0 does not stop the clip";
}

TEST_F(AnimationTest, QueuedClipsWaitForTheOthersOrPlayAtOnce) {
    auto shortClip = slide("Attack", 0, 1);
    // The length decides when a play ends, not the curve's last key at 1 s.
    shortClip->length = 0.5f;
    anim->addClip(shortClip);
    anim->addClip(slide("Idle", 5, 5, WrapMode::Loop));
    anim->play("Attack");
    ASSERT_TRUE(anim->playQueued("Idle"));
    seconds(0.25f);
    EXPECT_TRUE(anim->isPlaying("Attack"));
    EXPECT_FALSE(anim->isPlaying("Idle"));
    // "Attack" ends at 0.5 s; the checks below look at 0.75 s, after "Idle" has taken over.
    seconds(0.5f);
    EXPECT_FALSE(anim->isPlaying("Attack"));
    EXPECT_TRUE(anim->isPlaying("Idle"));
    EXPECT_NEAR(x(), 5, 1e-4);

    // Behind a looping clip a queued play never starts; PlayNow replaces it at once.
    ASSERT_TRUE(anim->playQueued("Attack"));
    seconds(1);
    EXPECT_FALSE(anim->isPlaying("Attack"));
    ASSERT_TRUE(anim->playQueued("Attack", QueueMode::PlayNow));
    seconds(kDt);
    EXPECT_TRUE(anim->isPlaying("Attack"));
    EXPECT_FALSE(anim->isPlaying("Idle"));
    EXPECT_EQ(anim->clipCount(), 2u) << "queued copies are not clips";
    // One more than the limit, with no frame in between that could start any of them.
    for (size_t i = 0; i < Animation::kMaxQueued + 1; ++i)
        anim->crossFadeQueued("Idle", 0.1f);
    EXPECT_EQ(logCount("queue full"), 1);
}

TEST_F(AnimationTest, EventsFireOncePerLoopAndNotAtSpeedZero) {
    auto clip = slide("Walk", 0, 1, WrapMode::Loop);
    clip->addEvent(0.25f, "Hit").addEvent(0, "Begin");
    anim->addClip(clip);
    anim->play("Walk");
    // 1.5 s passes "Hit" at 0.25 and 1.25 s, and "Begin" at 0 and 1 s.
    seconds(1.5f);
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(counter->starts, 2) << "at the start and when the loop comes round";
    anim->state("Walk")->speed = 0;
    seconds(2);
    EXPECT_EQ(counter->hits, 2);
    EXPECT_EQ(counter->starts, 2);
    // A clip that plays once fires its events once.
    auto once = slide("Once", 0, 1);
    once->addEvent(0.5f, "Hit");
    anim->addClip(once);
    anim->play("Once");
    // Time enough for three rounds, yet the hits go up by just one.
    seconds(3);
    EXPECT_EQ(counter->hits, 3);

    auto unheard = slide("Unheard", 0, 1, WrapMode::Loop);
    unheard->addEvent(0.5f, "Nobody");
    anim->addClip(unheard);
    anim->play("Unheard");
    // The event is passed at 0.5, 1.5 and 2.5 s, but its warning must come once.
    seconds(3);
    EXPECT_EQ(logCount("'Nobody' has no receiver"), 1);
}

TEST_F(AnimationTest, PlaysTheDefaultClipAutomaticallyAndClonesStartFresh) {
    GameObject& tpl = engine.activeScene()->createTemplate("Door");
    GameObject& canvas = engine.activeScene()->create("Canvas", &tpl);
    engine.activeScene()->create("Panel", &canvas);
    Animation& a = tpl.addComponent<Animation>();
    // `clip` is the one that starts by itself; `clips` holds a further one, and both count as
    // clips of the copy.
    a.clip = slide("Open", 0, 10);
    a.clips.push_back(slide("Close", 10, 0));

    GameObject& door = engine.instantiate(tpl);
    Animation* copy = door.getComponent<Animation>();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isPlaying("Open"));
    EXPECT_EQ(copy->clipCount(), 2u);
    seconds(0.5f);
    EXPECT_NEAR(door.findChild("Canvas/Panel")->transform().localPosition().x, 5, 1e-3);

    // The source is half a second into its clip at this point, so a copied play time would show up
    // as 0.5.
    GameObject& second = engine.instantiate(door);
    Animation* again = second.getComponent<Animation>();
    EXPECT_NEAR(again->state("Open")->time, 0, 1e-6) << "playback is not copied";
    seconds(kDt);
    EXPECT_NEAR(second.findChild("Canvas/Panel")->transform().localPosition().x, 10 * kDt, 1e-3);
}

}  // namespace
}  // namespace engine
