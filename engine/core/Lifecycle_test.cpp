/*
 * Checks the order and timing of component callbacks, scene loads and destruction by driving a
 * real engine frame by frame. Recorder components append "name:callback" to the fixture's event
 * log, and each test compares what take() returns with the expected list. Since take() also
 * empties the log, tests call frame() and take() once up front to discard start-up events, so
 * later expectations cover only the step under test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

/// Writes every callback it receives, tagged with its object's name.
class Recorder : public Behaviour<Recorder> {
public:
    Events* events = nullptr;
    void awake() override { note("awake"); }
    void onEnable() override { note("enable"); }
    void start() override { note("start"); }
    void update() override { note("update"); }
    void fixedUpdate() override { note("fixed"); }
    void lateUpdate() override { note("late"); }
    void onDisable() override { note("disable"); }
    void onDestroy() override { note("destroy"); }

private:
    void note(const char* what) {
        // The tests assign events after addComponent returns, so a callback that arrives earlier
        // finds null here and goes unrecorded.
        if (events) events->push_back(gameObject().name() + ":" + what);
    }
};

/// Only a per-frame step: for checking that classes join only the lists they need.
class Counter : public Behaviour<Counter> {
public:
    int frames = 0;
    void update() override { ++frames; }
};

struct LifecycleTest : ::testing::Test {
    Events events;  // outlives the engine, whose shutdown still reports to it
    Engine engine;

    void SetUp() override {
        engine.log().setEcho(false);
        // A:awake shows up in the log although events is set after addComponent, so a loaded scene
        // wakes its objects after this builder returns. Off is inactive by then and stays silent.
        engine.scenes().add("Two", [this](Scene& s) {
            GameObject& a = s.create("A");
            a.addComponent<Recorder>().events = &events;
            GameObject& b = s.create("B", &a);
            b.addComponent<Recorder>().events = &events;
            GameObject& off = s.create("Off");
            off.addComponent<Recorder>().events = &events;
            off.setActive(false);
        });
    }
    void frame() { engine.frame(1.0f / 30); }
    Events take() { return std::exchange(events, {}); }
};

TEST_F(LifecycleTest, SceneWakesEverythingBeforeAnythingStarts) {
    ASSERT_TRUE(engine.loadSceneNow("Two"));
    EXPECT_EQ(take(), (Events{"A:awake", "A:enable", "B:awake", "B:enable"}));
    // One fixed step lasts exactly one frame() here, so each frame logs a single "fixed" per
    // object.
    engine.time().setFixedDeltaTime(1.0f / 30);
    frame();
    EXPECT_EQ(take(), (Events{"A:start", "B:start", "A:fixed", "B:fixed", "A:update", "B:update",
                              "A:late", "B:late"}));
    frame();
    EXPECT_EQ(take(), (Events{"A:fixed", "B:fixed", "A:update", "B:update", "A:late", "B:late"}));
}

TEST_F(LifecycleTest, InactiveObjectsWakeWhenActivatedAndStartOnlyOnce) {
    engine.loadSceneNow("Two");
    frame();
    take();
    // B is a child of A, so the roots are A and Off, and Off has index 1.
    GameObject* off = engine.activeScene()->root(1);
    ASSERT_EQ(off->name(), "Off");
    EXPECT_EQ(engine.find("Off"), nullptr);  // inactive objects are not found by name
    off->setActive(true);
    EXPECT_EQ(take(), (Events{"Off:awake", "Off:enable"}));
    frame();
    Events first = take();
    EXPECT_EQ(first.front(), "Off:start");
    off->setActive(false);
    EXPECT_EQ(take(), (Events{"Off:disable"}));
    frame();
    // rfind with position 0 can match only at the start, which makes it a prefix test on the
    // object's name.
    for (const std::string& e : take())
        EXPECT_EQ(e.rfind("Off", 0), std::string::npos) << e;
    off->setActive(true);
    frame();
    Events again = take();
    EXPECT_EQ(again.front(), "Off:enable");
    // Reactivation enables again but must not repeat start, which already ran in the first active
    // frame.
    EXPECT_EQ(std::count(again.begin(), again.end(), "Off:start"), 0);
}

TEST_F(LifecycleTest, DisabledComponentWakesButNeitherEnablesNorRuns) {
    GameObject& g = engine.createObject("G");
    // Deactivating before the component is added holds back its awake until events is set and the
    // component is disabled.
    g.setActive(false);
    Recorder& r = g.addComponent<Recorder>();
    r.events = &events;
    r.setEnabled(false);
    g.setActive(true);
    EXPECT_EQ(take(), (Events{"G:awake"}));
    frame();
    EXPECT_TRUE(take().empty());
    r.setEnabled(true);
    frame();
    EXPECT_EQ(take().front(), "G:enable");  // enable at once, then start in the frame
}

TEST_F(LifecycleTest, ParentDeactivationDisablesChildren) {
    engine.loadSceneNow("Two");
    frame();
    take();
    GameObject* a = engine.find("A");
    a->setActive(false);
    EXPECT_FALSE(a->child(0)->activeInHierarchy());
    // The child keeps its own flag; only its state in the hierarchy follows the parent.
    EXPECT_TRUE(a->child(0)->activeSelf());
    EXPECT_EQ(take(), (Events{"A:disable", "B:disable"}));
}

TEST_F(LifecycleTest, TreesOfEverySizeSwitchParentsFirstInChildOrder) {
    // A lone object, a small tree and one larger than the walk's fixed list, each with an
    // inactive branch that must hear nothing.
    engine.loadSceneNow("Two");
    frame();
    struct Case {
        int children, grandchildren;
    };
    // The expected order holds 1, 5 and 13 names for these cases. For 2x1 it is T, C0, C0G0, C1,
    // C1G0: each parent, then its whole subtree, then the next sibling.
    for (Case c : {Case{0, 0}, Case{2, 1}, Case{3, 3}}) {
        SCOPED_TRACE(::testing::Message() << c.children << "x" << c.grandchildren);
        GameObject& top = engine.createObject("T");
        top.addComponent<Recorder>().events = &events;
        Events order{"T"};
        for (int i = 0; i < c.children; ++i) {
            GameObject& ch = engine.createObject("C" + std::to_string(i), &top);
            ch.addComponent<Recorder>().events = &events;
            order.push_back(ch.name());
            for (int j = 0; j < c.grandchildren; ++j) {
                GameObject& g = engine.createObject(ch.name() + "G" + std::to_string(j), &ch);
                g.addComponent<Recorder>().events = &events;
                order.push_back(g.name());
            }
        }
        if (c.children > 0) {
            // The inactive branch hangs under C0, so the walk meets it before C1. Neither Off nor
            // Under is in the expected order, so an event from either fails the comparison.
            GameObject& off = engine.createObject("Off", top.child(0));
            off.addComponent<Recorder>().events = &events;
            engine.createObject("Under", &off).addComponent<Recorder>().events = &events;
            off.setActive(false);
        }
        frame();
        take();
        for (bool on : {false, true}) {
            top.setActive(on);
            Events want;
            for (const std::string& name : order)
                want.push_back(name + (on ? ":enable" : ":disable"));
            EXPECT_EQ(take(), want) << on;
        }
        // Destruction waits for the end of a frame, so one is run here to remove this tree, and
        // its events are dropped before the next case.
        engine.destroy(top);
        frame();
        take();
    }
}

TEST_F(LifecycleTest, DestructionIsDeferredAndReferencesReadAsGone) {
    engine.loadSceneNow("Two");
    frame();
    take();
    GameObject* a = engine.find("A");
    Ref<GameObject> refA = a;
    // Points at a component of the child, to show that destroying A reaches down to B's
    // components.
    Ref<Recorder> refChild = a->child(0)->getComponent<Recorder>();
    engine.destroy(*a);
    EXPECT_TRUE(refA);  // still there until the frame ends
    EXPECT_TRUE(take().empty());
    frame();
    Events ev = take();
    EXPECT_NE(std::find(ev.begin(), ev.end(), "A:destroy"), ev.end());
    EXPECT_NE(std::find(ev.begin(), ev.end(), "B:destroy"), ev.end());
    EXPECT_FALSE(refA);
    EXPECT_FALSE(refChild);
    EXPECT_EQ(refChild.get(), nullptr);
    frame();
    EXPECT_TRUE(take().empty());
}

TEST_F(LifecycleTest, DelayedDestructionRunsOnTheGameClock) {
    GameObject& g = engine.createObject("G");
    Ref<GameObject> ref = &g;
    engine.destroy(g, 0.5f);
    // Ten frames make 0.33 s, short of the 0.5 s delay. The 30 frames at scale 0 add nothing, and
    // six more at scale 1 bring the total to 16/30 = 0.53 s, past the delay.
    for (int i = 0; i < 10; ++i)
        frame();  // 0.33 s
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(0);
    for (int i = 0; i < 30; ++i)
        frame();
    EXPECT_TRUE(ref);
    engine.time().setTimeScale(1);
    for (int i = 0; i < 6; ++i)
        frame();
    EXPECT_FALSE(ref);
}

TEST_F(LifecycleTest, ComponentRemovedAtRunTime) {
    GameObject& g = engine.createObject("G");
    Counter& c = g.addComponent<Counter>();
    Ref<Counter> ref = &c;
    frame();
    EXPECT_EQ(c.frames, 1);
    engine.destroy(c);
    frame();
    // The reference c dangles from here on, so only ref may be asked.
    EXPECT_FALSE(ref);
    EXPECT_EQ(g.getComponent<Counter>(), nullptr);
}

TEST_F(LifecycleTest, FixedStepsFollowTheScaledClock) {
    GameObject& g = engine.createObject("G");
    Recorder& r = g.addComponent<Recorder>();
    r.events = &events;
    engine.time().setFixedDeltaTime(1.0f / 60);
    auto fixedSteps = [&](int frames) {
        // Drops events from before the call, so the count covers these frames alone.
        take();
        for (int i = 0; i < frames; ++i)
            frame();
        Events ev = take();
        return std::count(ev.begin(), ev.end(), "G:fixed");
    };
    // A 1/30 s frame holds two steps of 1/60 s, so 30 frames give 60. Half scale leaves one step
    // per frame, and scale 0 none.
    EXPECT_EQ(fixedSteps(30), 60);
    engine.time().setTimeScale(0.5f);
    EXPECT_EQ(fixedSteps(30), 30);
    engine.time().setTimeScale(0);
    EXPECT_EQ(fixedSteps(30), 0);
    engine.time().setTimeScale(1);
    EXPECT_FALSE(engine.time().setFixedDeltaTime(0));
    EXPECT_FALSE(engine.time().setFixedDeltaTime(-1));
    // A refused step must leave the earlier one in force.
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), 1.0f / 60);
    EXPECT_TRUE(engine.log().contains("fixed step"));
}

TEST_F(LifecycleTest, OnlyClassesWithAHookJoinItsList) {
    EXPECT_EQ(Counter::info().hooks, uint32_t(kHookUpdate));
    // Recorder also overrides awake, start and others, but the mask holds only the three per-frame
    // hooks.
    EXPECT_EQ(Recorder::info().hooks, uint32_t(kHookUpdate | kHookFixedUpdate | kHookLateUpdate));
    EXPECT_EQ(Counter::info().name, "Counter");
}

TEST_F(LifecycleTest, UnknownSceneIsRefusedAndTheCurrentStays) {
    engine.loadSceneNow("Two");
    EXPECT_FALSE(engine.loadScene("Nowhere"));
    EXPECT_FALSE(engine.loadScene(""));
    // Gives a wrongly queued load the chance to take effect before the scene name is checked.
    frame();
    EXPECT_EQ(engine.activeSceneName(), "Two");
    EXPECT_TRUE(engine.log().contains("scene 'Nowhere' does not exist"));
}

TEST_F(LifecycleTest, SceneLoadTakesEffectAtTheEndOfTheFrame) {
    engine.scenes().add("Empty", [](Scene&) {});
    engine.loadSceneNow("Two");
    frame();
    take();
    ASSERT_TRUE(engine.loadScene("Empty"));
    EXPECT_EQ(engine.activeSceneName(), "Two");
    frame();
    Events ev = take();
    EXPECT_EQ(engine.activeSceneName(), "Empty");
    // The old scene ran its whole last frame before it was torn down.
    auto update = std::find(ev.begin(), ev.end(), "A:update");
    auto destroyed = std::find(ev.begin(), ev.end(), "A:destroy");
    EXPECT_LT(update, destroyed);
    // A missing "A:destroy" would be end() and still pass the order check above, so its presence
    // is tested separately.
    EXPECT_NE(destroyed, ev.end());
}

TEST_F(LifecycleTest, AsyncLoadReportsProgressAndKeptObjectsSurvive) {
    engine.scenes().add("Empty", [](Scene&) {});
    engine.loadSceneNow("Two");
    GameObject& keep = engine.createObject("Keep");
    engine.keepAcrossLoads(keep);
    auto op = engine.loadSceneAsync("Empty");
    EXPECT_FALSE(op->isDone);
    frame();
    // The first frame only brings progress to 0.9 with the old scene still active; the second
    // makes the switch.
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_EQ(engine.activeSceneName(), "Two");
    frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(engine.activeSceneName(), "Empty");
    // Compares addresses: the kept object itself must survive, not a new one of the same name.
    EXPECT_EQ(engine.find("Keep"), &keep);
    EXPECT_EQ(engine.find("A"), nullptr);
}

}  // namespace
}  // namespace engine
