/*
 * Drives animators through whole engine frames and checks states, parameters, poses, events, root
 * motion and IK from outside. One fixture builds a soldier object with a two-layer controller; the
 * other builds a body with arms and a head for the IK pass. Tests change a parameter or request a
 * state, run a counted number of frames and read the result, so the frame counts are part of what
 * is checked. Helper components and hooks count the callbacks or set IK goals. Parameter and
 * weight setters show at once, while state changes need a tick.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Mathf.h"

namespace engine {
namespace {

/// Frames of 1/32 s keep every sum of frame times exact.
constexpr float kFrameDt = 1.0f / 32;

/// Counts the animation events and root-motion notices that reach its object.
class Listener : public Behaviour<Listener> {
public:
    int steps = 0, moves = 0;
    // The walk clip's event carries only the name "Step"; registering the method under that same
    // name is what lets the event reach it.
    static void reflect(Reflector<Listener>& r) { r.method("Step", &Listener::Step); }
    void Step() { ++steps; }
    void onAnimatorMove() override { ++moves; }
};

/// Counts enter and exit of the state it is attached to, in every copy.
struct Counts {
    // Kept outside the hook and shared by pointer, because the animator plays its own copies of a
    // hook and the test never holds those copies.
    int enter = 0, exit = 0;
};
class CountingHook : public StateMachineBehaviour {
public:
    explicit CountingHook(std::shared_ptr<Counts> c) : counts(std::move(c)) {}
    std::unique_ptr<StateMachineBehaviour> clone() const override {
        // Copying the hook copies the shared pointer, so calls on any clone add to the same totals
        // that the test reads.
        return std::make_unique<CountingHook>(*this);
    }
    void onStateEnter(Animator&, const AnimatorStateInfo&, int) override { ++counts->enter; }
    void onStateExit(Animator&, const AnimatorStateInfo&, int) override { ++counts->exit; }
    std::shared_ptr<Counts> counts;
};

// One second long, with the same value throughout. A check on the pose then depends on weights
// alone and not on the moment at which the clip is sampled.
std::shared_ptr<AnimationClip> constantClip(const std::string& name, const std::string& path,
                                            const std::string& property, float value,
                                            WrapMode wrap = WrapMode::Loop) {
    auto c = std::make_shared<AnimationClip>(name, 1.0f, wrap);
    c->addCurve(path, property, Curve::constant(0, 1, value));
    return c;
}

/// A soldier-like controller: Idle <-> Walk by "Forward", Shoot by trigger and back by exit
/// time, Death from any state, and a torso layer that plays Reload over the legs.
std::shared_ptr<AnimatorController> soldierController(std::shared_ptr<Counts> shootHooks) {
    // The swing starts and ends at -30 degrees, so the loop has no jump. Its one event, at 0.25 s,
    // gives one Step a loop.
    auto walk = std::make_shared<AnimationClip>("Walk", 1.0f, WrapMode::Loop);
    walk->addCurve("Hips/LeftUpperLeg", "localEulerAngles.x",
                   Curve({{0, -30, 0, 0}, {0.5f, 30, 0, 0}, {1, -30, 0, 0}}));
    walk->addEvent(0.25f, "Step");

    auto c = std::make_shared<AnimatorController>("Soldier");
    // Forward takes slot 0 of four. The handle test relies on both numbers, so adding or
    // reordering parameters here also changes what that test proves.
    c->addFloat("Forward").addTrigger("Shoot").addTrigger("Reload").addBool("Dead");
    AnimatorLayer& base = c->addLayer("Base");
    base.addState("Idle", constantClip("Idle", "Hips/LeftUpperLeg", "localEulerAngles.x", 0));
    base.addState("Walk", walk);
    // This reference is filled in before the next addState, which may move the states in memory.
    // For the same reason the transitions below look their states up by name once all of them
    // exist.
    AnimatorState& shoot = base.addState("Shoot");
    shoot.length = 0.5f;
    shoot.behaviours.push_back(std::make_shared<CountingHook>(std::move(shootHooks)));
    base.addState("Death").length = 1;
    base.findState("Idle")
        ->addTransition("Walk")
        .when(ConditionMode::Greater, "Forward", 0.5f)
        .fade(0.25f);
    base.findState("Walk")
        ->addTransition("Idle")
        .when(ConditionMode::Less, "Forward", 0.5f)
        .fade(0.25f);
    // Idle tests Walk before Shoot, as transitions are checked in the order they were added. With
    // Forward above 0.5 and Shoot set together, Walk wins.
    base.findState("Idle")->addTransition("Shoot").when(ConditionMode::If, "Shoot").fade(0);
    // Without conditions, the exit time alone ends the state: Shoot lasts 0.5 s, which is 16
    // frames of 1/32 s.
    base.findState("Shoot")->addTransition("Idle").exitAt(1).fade(0);
    // Dead is a bool, so this condition goes on holding after it is taken; only
    // canTransitionToSelf, left false, keeps Death from restarting.
    base.addAnyStateTransition("Death").when(ConditionMode::If, "Dead").fade(0);

    AnimatorLayer& torso = c->addLayer("Torso", 1);
    // No default state is named, so the first one added is where the layer starts. It has no clip,
    // which leaves the arm at rest until Reload.
    torso.addState("Empty");
    torso.addState("Reload", constantClip("Reload", "Chest/LeftUpperArm", "localEulerAngles.x", 90,
                                          WrapMode::Once));
    torso.findState("Empty")->addTransition("Reload").when(ConditionMode::If, "Reload").fade(0);
    torso.findState("Reload")->addTransition("Empty").exitAt(1).fade(0);
    return c;
}

struct AnimatorTest : ::testing::Test {
    Engine engine;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    Listener* listener = nullptr;
    std::shared_ptr<Counts> shootHooks = std::make_shared<Counts>();

    void SetUp() override {
        engine.log().setEcho(false);
        engine.addSystem<AnimationSystem>(engine);
        body = &engine.createObject("Soldier");
        // The names and nesting have to match the clip paths, such as "Hips/LeftUpperLeg", which
        // are relative to the animator's object.
        GameObject& hips = engine.createObject("Hips", body);
        engine.createObject("LeftUpperLeg", &hips).transform().setLocalPosition({-0.1f, 0, 0});
        GameObject& chest = engine.createObject("Chest", body);
        engine.createObject("LeftUpperArm", &chest);
        animator = &body->addComponent<Animator>();
        listener = &body->addComponent<Listener>();
        animator->setRuntimeAnimatorController(soldierController(shootHooks));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            engine.frame(kFrameDt);
    }
    // While a layer is fading this is still the source state; the destination is read through
    // getNextStateInfo.
    std::string state(int layer = 0) { return animator->getCurrentStateInfo(layer).name; }
    Transform& leg() { return body->findChild("Hips/LeftUpperLeg")->transform(); }
    Transform& arm() { return body->findChild("Chest/LeftUpperArm")->transform(); }
    // Counts only the lines the log's ring still holds, so a line pushed out by later ones would
    // be missed.
    int logCount(std::string_view needle) {
        int n = 0;
        for (const auto& line : engine.log().last(Log::kRingLines))
            if (line.text.find(needle) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateOfEveryLayer) {
    EXPECT_TRUE(animator->isInitialized());
    frames(1);
    EXPECT_EQ(state(0), "Idle");
    EXPECT_EQ(state(1), "Empty");
    EXPECT_TRUE(animator->getCurrentStateInfo(0).isName("Idle"));
    EXPECT_FALSE(animator->getCurrentStateInfo(0).isName("Walk"));
}

// A transition started by a condition begins at the end of its tick and advances from the next
// one. The fade has run 7/32 s after seven more frames and 8/32 = 0.25 s after the eighth, when
// Walk becomes current.
TEST_F(AnimatorTest, ParameterStartsATransitionThatEndsAfterItsDuration) {
    frames(1);
    animator->setFloat("Forward", 1);
    frames(1);
    EXPECT_TRUE(animator->isInTransition(0));
    EXPECT_EQ(state(), "Idle");
    EXPECT_TRUE(animator->getNextStateInfo(0).isName("Walk"));
    frames(7);  // 0.25 s fade: 8 frames after it began
    EXPECT_TRUE(animator->isInTransition(0));
    frames(1);
    EXPECT_FALSE(animator->isInTransition(0));
    EXPECT_EQ(state(), "Walk");
    animator->setFloat("Forward", 0.2f);
    // One frame starts the fade back and eight play it, so nine is the smallest count that ends in
    // Idle.
    frames(9);
    EXPECT_EQ(state(), "Idle");
}

// The frame that takes the trigger enters Shoot at time 0. Fifteen more give (15/32) / 0.5 =
// 15/16, and the sixteenth reaches 1 and leaves in that same tick.
TEST_F(AnimatorTest, ExitTimeLeavesAStateOnceItsMotionHasPlayed) {
    frames(1);
    animator->setTrigger("Shoot");
    frames(1);
    EXPECT_EQ(state(), "Shoot");
    frames(15);  // 0.5 s state: normalised time 15/16
    EXPECT_EQ(state(), "Shoot");
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 15.0f / 16, 1e-6);
    frames(1);
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(shootHooks->enter, 1);
    EXPECT_EQ(shootHooks->exit, 1);
}

TEST_F(AnimatorTest, TriggerIsConsumedOnceAndWaitsUntilATransitionUsesIt) {
    frames(1);
    animator->setTrigger("Shoot");
    // One frame to enter Shoot and 16 to play its 0.5 s.
    frames(17);  // into Shoot and back to Idle
    ASSERT_EQ(state(), "Idle");
    // Long enough to show a trigger that was not used up: Shoot would start again one frame later,
    // end after 16 more and start a third time, so frame 20 would find it playing.
    frames(20);
    EXPECT_EQ(state(), "Idle") << "the trigger went with the first transition";

    // Set while walking, where nothing tests it: still set once back in Idle.
    animator->setFloat("Forward", 1);
    // Nine frames complete the fade into Walk; the tenth is spare.
    frames(10);
    ASSERT_EQ(state(), "Walk");
    animator->setTrigger("Shoot");
    frames(5);
    EXPECT_EQ(state(), "Walk");
    animator->setFloat("Forward", 0);
    // The fade back needs nine frames, and the waiting trigger is taken as soon as Idle's
    // transitions are tested, so the tenth frame already shows Shoot.
    frames(10);
    EXPECT_EQ(state(), "Shoot");

    // Set and cleared with no tick between, so no transition ever sees it. Shoot then runs out
    // within 16 frames, and the remaining ones would show a second Shoot if the trigger had
    // survived.
    animator->setTrigger("Shoot");
    animator->resetTrigger("Shoot");
    frames(20);
    EXPECT_EQ(state(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionInterruptsAndDoesNotReenter) {
    frames(1);
    animator->setFloat("Forward", 1);
    frames(10);
    ASSERT_EQ(state(), "Walk");
    animator->setBool("Dead", true);
    frames(1);
    EXPECT_EQ(state(), "Death");
    // Death was entered at time 0 and is 1 s long, so eight frames give 8/32. A restart on every
    // tick would hold the time at 0.
    frames(8);
    EXPECT_EQ(state(), "Death");
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 8.0f / 32, 1e-6)
        << "still true, but the state is not restarted";
}

// Expected time is frames / 32 x state speed x animator speed / length. The last row gives 0.75 s
// x 2 / 0.5 s = 3, with the completed loops kept in the whole part.
TEST_F(AnimatorTest, NormalisedTimeAfterFramesFollowsStateAndAnimatorSpeed) {
    struct Case {
        float stateSpeed, animatorSpeed, length;
        int frames;
        float expected;
    };
    const Case cases[] = {
        {1, 1, 1, 16, 0.5f},
        {1.5f, 0.5f, 2, 16, 0.1875f},  // 0.5 s x 0.75 / 2 s
        {1, 0, 1, 16, 0},              // frozen, as the sniper's action shot freezes soldiers
        {2, 1, 0.5f, 24, 3},           // a looping state counts its loops
    };
    for (const Case& c : cases) {
        auto ctl = std::make_shared<AnimatorController>("Timing");
        AnimatorState& s = ctl->addLayer("Base").addState("Loop");
        s.length = c.length;
        s.loop = true;
        s.speed = c.stateSpeed;
        // A new controller for each case starts the state at 0 again; otherwise the times of
        // earlier rows would add up. The animator's own speed is not reset by this, so each row
        // sets it.
        animator->setRuntimeAnimatorController(ctl);
        animator->speed = c.animatorSpeed;
        frames(c.frames);
        EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, c.expected, 1e-5)
            << c.stateSpeed << " x " << c.animatorSpeed;
        EXPECT_FLOAT_EQ(animator->getCurrentStateInfo(0).length, c.length);
    }
}

// Walk is 1 s long, so a frame adds exactly 1/32 to the normalised time. A play request is applied
// before the tick advances: starting at 0.5, one frame later the state stands at 0.5 + 1/32, not
// at 0.5.
TEST_F(AnimatorTest, PlayKeepsAPlayingStateUnlessATimeIsGiven) {
    frames(1);
    animator->setFloat("Forward", 1);
    frames(16);
    ASSERT_EQ(state(), "Walk");
    float before = animator->getCurrentStateInfo(0).normalizedTime;
    animator->play("Walk");
    frames(1);
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, before + kFrameDt, 1e-5);
    animator->play("Walk", 0, 0.5f);
    frames(1);
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, 0.5f + kFrameDt, 1e-5);
    // Only the base layer has Death, so -1 finds it there. The check before the next frame still
    // sees Walk, because the request has only been stored.
    animator->play("Death", -1);  // -1: the layer that has it
    EXPECT_EQ(state(), "Walk") << "a play lands at the next tick";
    frames(1);
    EXPECT_EQ(state(), "Death");
}

// Three rounds of the same mistakes must leave one log line each. The getter for the unknown name
// is called as well, and it must not add a second line for Altitude.
TEST_F(AnimatorTest, UnknownNamesLogOnceAndChangeNothing) {
    frames(1);
    for (int i = 0; i < 3; ++i) {
        animator->play("Fly");
        animator->setFloat("Altitude", 3);
        animator->setBool("Forward", true);  // a float, not a bool
        EXPECT_EQ(animator->getFloat("Altitude"), 0);
        frames(1);
    }
    EXPECT_EQ(state(), "Idle");
    EXPECT_EQ(logCount("no state 'Fly'"), 1);
    EXPECT_EQ(logCount("no parameter 'Altitude'"), 1);
    EXPECT_EQ(logCount("'Forward' is a float, not a bool"), 1);
    EXPECT_EQ(animator->getFloat("Forward"), 0);
    // A NaN is refused and the old value kept; once stored, it would make each later comparison
    // with a threshold false.
    animator->setFloat("Forward", std::nanf(""));
    EXPECT_EQ(animator->getFloat("Forward"), 0);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(7), 0);
}

// No frame is run: a damped write takes effect in the call itself, using the frame time passed in.
// The 32 steps make 1 s, ten times the damping time, which is ample for coming within 0.01 of the
// target.
TEST_F(AnimatorTest, DampedFloatApproachesItsTargetWithoutOvershoot) {
    float last = 0;
    for (int i = 0; i < 32; ++i) {
        animator->setFloat("Forward", 1, 0.1f, kFrameDt);
        float v = animator->getFloat("Forward");
        EXPECT_GE(v, last);
        EXPECT_LE(v, 1.0f);
        last = v;
    }
    EXPECT_NEAR(last, 1, 0.01f);
    EXPECT_GT(last, 0.5f);
}

TEST_F(AnimatorTest, ParameterHandleActsAsTheByNameCallThroughControllerChanges) {
    // One handle is used across every change below; each row changes the set-up, then the
    // handle writes a value that the by-name getter must see (or, where the name has no
    // slot, that lands nowhere). "Speed" sits where "Forward" used to be, so a stale slot
    // shows there.
    auto edited = std::make_shared<AnimatorController>("Edited");
    // Kept as a non-const pointer so that rows below can add and remove a parameter while an
    // animator is bound to it.
    edited->addFloat("Speed");
    edited->addLayer("Base").addState("Stand");
    auto moved = std::make_shared<AnimatorController>("Moved");
    // The list is as long as the soldier's, so the stored count can't reveal the change; only the
    // controller's identity can. A stale slot 0 would write to Speed instead of Forward, which now
    // sits in slot 3.
    moved->addFloat("Speed").addBool("Bite").addFloat("Lean").addFloat(
        "Forward");  // four, as before
    moved->addLayer("Base").addState("Stand");
    GameObject& other = engine.createObject("Other");
    Animator& second = other.addComponent<Animator>();
    // A separate controller with the same layout: the handle moves to it and back, so it has to
    // follow whichever animator it is used on.
    second.setRuntimeAnimatorController(soldierController(shootHooks));

    struct Row {
        const char* what;
        std::function<void()> change;
        Animator* target;
        bool found;  ///< the by-name call finds a slot for "Forward"
    };
    // Order matters, since each row builds on the set-up left by the ones before. Forward added to
    // a bound controller stays unfound until rebind gives the animator a slot for it; removing it
    // again makes the list shorter than the count kept in the handle.
    const Row rows[] = {
        {"first use", [] {}, animator, true},
        {"again, from the kept slot", [] {}, animator, true},
        {"the same handle on a second animator", [] {}, &second, true},
        {"controller whose Forward is in another slot",
         [&] { animator->setRuntimeAnimatorController(moved); }, animator, true},
        {"rebind of the same controller", [&] { animator->rebind(); }, animator, true},
        {"controller without Forward", [&] { animator->setRuntimeAnimatorController(edited); },
         animator, false},
        {"Forward added to it after binding", [&] { edited->addFloat("Forward"); }, animator,
         false},
        {"rebind picks it up", [&] { animator->rebind(); }, animator, true},
        {"Forward removed again", [&] { edited->parameters.pop_back(); }, animator, false},
        {"no controller", [&] { animator->setRuntimeAnimatorController(nullptr); }, animator,
         false},
        {"back to the first controller",
         [&] { animator->setRuntimeAnimatorController(soldierController(shootHooks)); }, animator,
         true},
    };
    Animator::ParameterHandle forward("Forward");
    float value = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.change();
        Animator& a = *row.target;
        const float before = a.getFloat("Forward");
        const float speedBefore = a.hasParameter("Speed") ? a.getFloat("Speed") : 0;
        // A new value in every row, so a parameter still holding an earlier write can't pass for a
        // fresh one.
        value += 0.25f;
        a.setFloat(forward, value);
        // Where no slot is found, both reads through the getter have to agree, which shows that
        // the write changed nothing.
        EXPECT_FLOAT_EQ(a.getFloat("Forward"), row.found ? value : before);
        if (a.hasParameter("Speed")) {
            EXPECT_FLOAT_EQ(a.getFloat("Speed"), speedBefore);
        }
        // The damped check needs a parameter that can move, so rows without a slot end here.
        if (!row.found) continue;
        a.setFloat(forward, value + 1, 0.1f, kFrameDt);  // damped: moves towards, not onto
        const float damped = a.getFloat("Forward");
        EXPECT_GT(damped, value);
        EXPECT_LT(damped, value + 1);
    }
    EXPECT_EQ(logCount("'Forward' was added after binding"), 1);

    // A handle used with the wrong type logs as the by-name call does and sets nothing.
    animator->setFloat("Forward", 0.5f);
    Animator::ParameterHandle forwardAsBool("Forward");
    for (int i = 0; i < 3; ++i)
        animator->setBool(forwardAsBool, true);
    EXPECT_FLOAT_EQ(animator->getFloat("Forward"), 0.5f);
    EXPECT_EQ(logCount("'Forward' is a float, not a bool"), 1);
    Animator::ParameterHandle dead("Dead"), shoot("Shoot");
    // Forward stands at exactly 0.5, which Greater 0.5 does not accept. Idle therefore doesn't
    // leave for Walk, and the Shoot transition is free to be taken on the first tick.
    animator->setTrigger(shoot);
    frames(1);
    EXPECT_EQ(state(), "Shoot");
    animator->setBool(dead, true);
    frames(1);
    EXPECT_EQ(state(), "Death");
}

TEST_F(AnimatorTest, EachConditionModeHoldsOnItsOwnKindOfParameter) {
    // One transition From -> To with one condition a row; an int threshold is rounded to
    // the nearest whole number (halves away from zero).
    enum Kind { kInt, kFloat, kBool, kTrigger };
    struct Row {
        Kind kind;
        ConditionMode mode;
        float threshold;
        float value;
        bool taken;
    };
    using M = ConditionMode;
    // Rounding shows in the Equals and NotEqual rows: 2.4 acts as 2, 2.6 as 3 and -0.5 as -1.
    // Greater compares with the threshold itself: value 2 passes 1.5, which it could not do
    // against a threshold rounded to 2.
    const Row rows[] = {
        {kInt, M::Equals, 2.4f, 2, true},
        {kInt, M::Equals, 2.4f, 3, false},
        {kInt, M::Equals, 2.6f, 3, true},
        {kInt, M::Equals, -0.5f, -1, true},
        {kInt, M::Equals, -0.5f, 0, false},
        {kInt, M::NotEqual, 2.4f, 2, false},
        {kInt, M::NotEqual, 2.4f, 5, true},
        {kInt, M::Greater, 1.5f, 2, true},
        {kInt, M::Greater, 1.5f, 1, false},
        {kInt, M::Less, 1.5f, 1, true},
        {kFloat, M::Equals, 0.25f, 0.25f, true},
        {kFloat, M::Equals, 0.25f, 0.3f, false},
        {kFloat, M::NotEqual, 0.25f, 0.25f, false},
        {kFloat, M::Greater, 0.5f, 0.5f, false},
        {kFloat, M::Less, 0.5f, 0.49f, true},
        {kBool, M::If, 0, 1, true},
        {kBool, M::If, 0, 0, false},
        {kBool, M::IfNot, 0, 1, false},
        {kBool, M::IfNot, 0, 0, true},
        {kTrigger, M::If, 0, 1, true},
        {kTrigger, M::If, 0, 0, false},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        SCOPED_TRACE("row " + std::to_string(i));
        auto c = std::make_shared<AnimatorController>("Conditions");
        if (r.kind == kInt) c->addInt("P");
        if (r.kind == kFloat) c->addFloat("P");
        if (r.kind == kBool) c->addBool("P");
        if (r.kind == kTrigger) c->addTrigger("P");
        AnimatorLayer& base = c->addLayer("Base");
        base.addState("From").length = 1;
        base.addState("To").length = 1;
        base.findState("From")->addTransition("To").when(r.mode, "P", r.threshold).fade(0);
        animator->setRuntimeAnimatorController(c);
        // Values are set before the first tick, so the default is never tested. In the row
        // NotEqual 2.4 with value 2, a tick on the default 0 would take the transition and spoil
        // the result.
        if (r.kind == kInt) animator->setInteger("P", int(r.value));
        if (r.kind == kFloat) animator->setFloat("P", r.value);
        if (r.kind == kBool) animator->setBool("P", r.value != 0);
        if (r.kind == kTrigger && r.value != 0) animator->setTrigger("P");
        // With a fade of 0 one frame is enough to take the transition; the second gives a row that
        // must stay in From another chance to go wrong.
        frames(2);
        EXPECT_EQ(state(), r.taken ? "To" : "From");
    }
}

TEST_F(AnimatorTest, AnyStateTransitionRestartsItsOwnStateOnlyWhenAllowed) {
    for (bool toSelf : {false, true}) {
        SCOPED_TRACE(toSelf ? "may restart" : "may not restart");
        auto enters = std::make_shared<Counts>();
        auto c = std::make_shared<AnimatorController>("Restart");
        c->addTrigger("Again").addTrigger("Other");
        AnimatorLayer& base = c->addLayer("Base");
        AnimatorState& hit = base.addState("Hit");
        hit.length = 1;
        // Attached while the reference is still good; adding Idle next may move this state.
        hit.behaviours.push_back(std::make_shared<CountingHook>(enters));
        base.addState("Idle").length = 1;
        AnimatorTransition& again = base.addAnyStateTransition("Hit");
        again.when(ConditionMode::If, "Again").fade(0);
        again.canTransitionToSelf = toSelf;
        // Checked after the any-state one: it fires only if "Again" was not taken.
        base.findState("Hit")->addTransition("Idle").when(ConditionMode::If, "Other").fade(0);
        animator->setRuntimeAnimatorController(c);
        frames(4);
        ASSERT_EQ(state(), "Hit");
        // Entering the default state at the start counts as an enter, so the totals below begin at
        // 1.
        ASSERT_EQ(enters->enter, 1);
        // Both triggers are set for one tick to show which transition wins. If Hit may restart,
        // the any-state one is taken first and adds a second enter; if not, it is passed over and
        // Hit's own transition leads to Idle.
        animator->setTrigger("Again");
        animator->setTrigger("Other");
        frames(1);
        EXPECT_EQ(enters->enter, toSelf ? 2 : 1);
        EXPECT_EQ(state(), toSelf ? "Hit" : "Idle");
    }
}

// Rest is position 0, no turn and scale 1. At weight one half the values are x = 1/2, y = 2/2, a
// turn of 60/2 = 30 degrees and z scale (1 + 3) / 2 = 2. A channel that only one state animates is
// mixed with rest, not taken whole.
TEST_F(AnimatorTest, CrossFadeBlendsEachChannelOfTheStatesThatAnimateIt) {
    // The states move one bone on different channels: half way through the fade each channel
    // is half way from rest, and the turn only one state makes is half made.
    auto left = std::make_shared<AnimationClip>("Left", 1.0f, WrapMode::Loop);
    left->addCurve("Hips", "localPosition.x", Curve::constant(0, 1, 1));
    auto up = std::make_shared<AnimationClip>("Up", 1.0f, WrapMode::Loop);
    up->addCurve("Hips", "localPosition.y", Curve::constant(0, 1, 2));
    up->addCurve("Hips", "localEulerAngles.x", Curve::constant(0, 1, 60));
    up->addCurve("Hips", "localScale.z", Curve::constant(0, 1, 3));
    auto c = std::make_shared<AnimatorController>("Channels");
    AnimatorLayer& base = c->addLayer("Base");
    base.addState("Left", left);
    base.addState("Up", up);
    animator->setRuntimeAnimatorController(c);
    frames(1);
    animator->crossFadeInFixedTime("Up", 1);
    frames(16);  // 0.5 s of the 1 s fade
    const Transform& hips = body->findChild("Hips")->transform();
    EXPECT_NEAR(hips.localPosition().x, 0.5f, 1e-4f);
    EXPECT_NEAR(hips.localPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(hips.localScale().z, 2.0f, 1e-4f);
    EXPECT_NEAR(Quat::angle(Quat::identity(), hips.localRotation()), 30, 0.05f);
}

// Reload holds the arm at 90 degrees for 1 s and then exits. The test spends only a few frames in
// it, so the angle follows the layer weight alone: 90 at 1, 45 at 0.5.
TEST_F(AnimatorTest, LayerWeightScalesTheTorsoOverTheBase) {
    frames(1);
    animator->setTrigger("Reload");
    frames(2);
    ASSERT_EQ(state(1), "Reload");
    EXPECT_NEAR(Quat::angle(Quat::identity(), arm().localRotation()), 90, 0.01f);
    animator->setLayerWeight(1, 0.5f);
    frames(1);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(1), 0.5f);
    EXPECT_NEAR(Quat::angle(Quat::identity(), arm().localRotation()), 45, 0.01f);
    animator->setLayerWeight(1, 0);
    frames(1);
    EXPECT_NEAR(Quat::angle(Quat::identity(), arm().localRotation()), 0, 0.01f)
        << "a channel of the controller returns to rest where nothing plays it";
    animator->setLayerWeight(0, 0.2f);
    EXPECT_FLOAT_EQ(animator->getLayerWeight(0), 1) << "the base layer always plays fully";
}

// Layer and IK weights go through one rule: mathf::clamp01 of a finite weight, 0 for NaN or
// infinity, to the bit (a negative zero stays one).
TEST_F(AnimatorTest, WeightsAreClampedAsClamp01DoesAndNonFiniteOnesAreZero) {
    // The list covers both sides of each limit, the two zeros and values that are not finite.
    const float inf = std::numeric_limits<float>::infinity();
    const float weights[] = {std::nanf(""),
                             inf,
                             -inf,
                             -1,
                             -1e-30f,
                             -0.0f,
                             0,
                             1e-30f,
                             0.5f,
                             1,
                             1.0000001f,
                             7,
                             std::numeric_limits<float>::max()};
    for (float w : weights) {
        const float want = std::isfinite(w) ? mathf::clamp01(w) : 0.0f;
        animator->setLayerWeight(1, w);
        animator->setIKPositionWeight(AvatarIKGoal::LeftHand, w);
        const float layer = animator->getLayerWeight(1);
        const float ik = animator->getIKPositionWeight(AvatarIKGoal::LeftHand);
        // Compared as bytes, because == treats -0 and 0 as equal and would not notice a lost sign.
        EXPECT_EQ(std::memcmp(&layer, &want, sizeof want), 0) << w;
        EXPECT_EQ(std::memcmp(&ik, &want, sizeof want), 0) << w;
    }
}

TEST_F(AnimatorTest, CrossFadeBlendsTheTwoStatesByElapsedShare) {
    auto ctl = std::make_shared<AnimatorController>("Fade");
    AnimatorLayer& base = ctl->addLayer("Base");
    base.addState("Low", constantClip("Low", "Hips", "localPosition.y", 0));
    base.addState("High", constantClip("High", "Hips", "localPosition.y", 1));
    animator->setRuntimeAnimatorController(ctl);
    Transform& hips = body->findChild("Hips")->transform();
    frames(1);
    EXPECT_FLOAT_EQ(hips.localPosition().y, 0);
    animator->crossFadeInFixedTime("High", 0.5f);
    // Unlike a transition started by a condition, a requested fade also advances in the tick that
    // begins it: eight frames give 0.25 s of 0.5 s, half way between 0 and 1.
    frames(8);  // the fade begins at the next tick and advances with it: 0.25 s
    EXPECT_NEAR(hips.localPosition().y, 0.5f, 1e-5);
    EXPECT_TRUE(animator->isInTransition(0));
    frames(8);
    EXPECT_NEAR(hips.localPosition().y, 1, 1e-5);
    EXPECT_EQ(state(), "High");

    // Back again, interrupted early: the heavier state stays the source.
    animator->crossFade("Low", 1);  // one length of High = 1 s
    // Only 5/32 of the 1 s fade has passed, so High still has a weight of about 0.84 and remains
    // the source. The request for High then asks for the state already there, and the fade just
    // ends.
    frames(5);
    animator->crossFadeInFixedTime("High", 0.25f);
    frames(1);
    EXPECT_EQ(state(), "High");
    EXPECT_FALSE(animator->isInTransition(0)) << "fading back to the source is no fade";
}

TEST_F(AnimatorTest, EventsFireOncePerLoopAndNotAtSpeedZero) {
    frames(1);
    animator->setFloat("Forward", 1);
    frames(9);
    ASSERT_EQ(state(), "Walk");
    // Restarts at a known time. After the next frame Walk is at 1/32 s, and 64 more take it to 2 +
    // 1/32 s, passing the event at 0.25 and at 1.25.
    animator->play("Walk", 0, 0);
    frames(1);
    // Read after the restart, so that a Step from the earlier walking is left out of the
    // difference.
    int before = listener->steps;
    frames(64);  // two loops of the 1 s walk
    EXPECT_EQ(listener->steps - before, 2);
    animator->speed = 0;
    before = listener->steps;
    frames(64);
    EXPECT_EQ(listener->steps, before);
}

TEST_F(AnimatorTest, ApplyRootMotionMovesTheObjectAlongItsFacing) {
    auto clip = std::make_shared<AnimationClip>("Stride", 1.0f, WrapMode::Loop);
    // The empty path means the animator's own object. Its z rises from 0 to 2 in 1 s, a stride of
    // 2 units a second.
    clip->addCurve("", "localPosition.z", Curve::linear(0, 0, 1, 2));
    auto ctl = std::make_shared<AnimatorController>("Stride");
    ctl->addLayer("Base").addState("Stride", clip);
    animator->setRuntimeAnimatorController(ctl);
    animator->applyRootMotion = true;
    body->transform().setRotation(Quat::euler(0, 90, 0));
    // Facing 90 degrees turns the clip's z into world x, and 1.5 s x 2 gives 3. At the loop the
    // curve drops from 2 back to 0; counted as movement, that would pull the object back by 2.
    frames(48);  // 1.5 s: across a loop
    Vec3 p = body->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-3);
    EXPECT_NEAR(p.z, 0, 1e-3);
    // One notice a frame, including the one in which the clip wraps.
    EXPECT_EQ(listener->moves, 48);
    EXPECT_NEAR(animator->deltaPosition().x, 2.0f / 32, 1e-4);
}

TEST_F(AnimatorTest, ControllerChangedAtRunTimeStartsItsOwnDefaults) {
    frames(1);
    animator->setFloat("Forward", 1);
    // Walk is current by now, so its clip has been turning the leg; the later check for rest has
    // something to undo.
    frames(20);
    auto other = std::make_shared<AnimatorController>("Dog");
    other->addBool("Bite");
    other->addLayer("Base").addState("Sit");
    animator->setRuntimeAnimatorController(other);
    // Layers and parameters belong to the new controller at once, before any tick.
    EXPECT_EQ(animator->layerCount(), 1);
    EXPECT_FALSE(animator->hasParameter("Forward"));
    frames(1);
    EXPECT_EQ(state(), "Sit");
    EXPECT_NEAR(Quat::angle(Quat::identity(), leg().localRotation()), 0, 1e-3)
        << "the old controller's channels went back to rest";
    animator->setRuntimeAnimatorController(nullptr);
    EXPECT_FALSE(animator->isInitialized());
    // A frame with no controller set has to pass without trouble.
    frames(1);
}

TEST_F(AnimatorTest, DisableFreezesAndEnableGoesOn) {
    frames(1);
    animator->setFloat("Forward", 1);
    frames(20);
    float t = animator->getCurrentStateInfo(0).normalizedTime;
    animator->setEnabled(false);
    // Ten frames, or 0.3125 s, pass while disabled. After enabling, the time grows by a single
    // frame, so the pause is not caught up.
    frames(10);
    EXPECT_FLOAT_EQ(animator->getCurrentStateInfo(0).normalizedTime, t);
    animator->setEnabled(true);
    frames(1);
    EXPECT_EQ(state(), "Walk");
    EXPECT_NEAR(animator->getCurrentStateInfo(0).normalizedTime, t + kFrameDt, 1e-5);
}

TEST_F(AnimatorTest, CloneCopiesSettingsAndStartsFresh) {
    animator->speed = 2;
    frames(1);
    animator->setFloat("Forward", 1);
    frames(20);
    ASSERT_EQ(state(), "Walk");

    // Cloned in the middle of walking, so a copy of the running state would show up as Walk or as
    // a Forward of 1.
    GameObject& copy = engine.instantiate(*body);
    auto* a = copy.getComponent<Animator>();
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->runtimeAnimatorController(), animator->runtimeAnimatorController());
    EXPECT_FLOAT_EQ(a->speed, 2);
    EXPECT_FLOAT_EQ(a->getFloat("Forward"), 0);
    EXPECT_EQ(a->getCurrentStateInfo(0).name, "Idle");
    EXPECT_FLOAT_EQ(a->getCurrentStateInfo(0).normalizedTime, 0);

    // Each animates its own tree.
    a->setFloat("Forward", 1);
    // The two are driven in opposite directions. If the clone's clip targets still pointed into
    // the original's tree, the original's leg would swing while it stands in Idle.
    animator->setFloat("Forward", 0);
    frames(40);
    EXPECT_EQ(a->getCurrentStateInfo(0).name, "Walk");
    EXPECT_EQ(state(), "Idle");
    EXPECT_NEAR(Quat::angle(Quat::identity(), leg().localRotation()), 0, 1e-3);
    EXPECT_GT(Quat::angle(Quat::identity(),
                          copy.findChild("Hips/LeftUpperLeg")->transform().localRotation()),
              1);
}

// ---------------------------------------------------------------- skeleton and IK

/// A placeholder body: hips, spine, chest, head and two arms of 0.3 + 0.3 units hanging down.
GameObject& buildBody(Engine& e, const std::string& name, GameObject* parent = nullptr) {
    // The avatar finds bones by object name, so these names matter. In the body's own space the
    // left shoulder is at (-0.2, 1.5, 0) and the hand hangs 0.6 below it. There are no legs, which
    // gives the tests a bone that can't be found.
    GameObject& root = e.createObject(name, parent);
    GameObject& hips = e.createObject("Hips", &root);
    hips.transform().setLocalPosition({0, 1, 0});
    GameObject& spine = e.createObject("Spine", &hips);
    GameObject& chest = e.createObject("Chest", &spine);
    chest.transform().setLocalPosition({0, 0.3f, 0});
    e.createObject("Head", &chest).transform().setLocalPosition({0, 0.3f, 0});
    for (const char* side : {"Left", "Right"}) {
        float x = side[0] == 'L' ? -0.2f : 0.2f;
        GameObject& upper = e.createObject(std::string(side) + "UpperArm", &chest);
        upper.transform().setLocalPosition({x, 0.2f, 0});
        GameObject& lower = e.createObject(std::string(side) + "LowerArm", &upper);
        // The small forward offset keeps shoulder, elbow and hand off one straight line, so the
        // arm starts with a slight bend.
        lower.transform().setLocalPosition({0, -0.3f, 0.01f});
        e.createObject(std::string(side) + "Hand", &lower)
            .transform()
            .setLocalPosition({0, -0.3f, 0});
    }
    return root;
}

/// Sets a left-hand goal and a look target in every IK pass.
class HandGoal : public Behaviour<HandGoal> {
public:
    Vec3 goal, look;
    float weight = 1, lookWeight = 0;
    int passes = 0;
    // The goals are set again in every pass, as they are cleared before each one. The component
    // has to sit on the animator's own object, since getComponent looks there and the result is
    // used without a null check.
    void onAnimatorIK(int) override {
        ++passes;
        auto* a = getComponent<Animator>();
        a->setIKPositionWeight(AvatarIKGoal::LeftHand, weight);
        a->setIKPosition(AvatarIKGoal::LeftHand, goal);
        a->setIKRotationWeight(AvatarIKGoal::LeftHand, weight);
        a->setIKRotation(AvatarIKGoal::LeftHand, Quat::euler(0, 0, 90));
        // Only the head turns: body and eyes have weight 0. A clamp weight of 0 allows it the full
        // 90 degrees.
        a->setLookAtWeight(lookWeight, 0, 1, 0, 0);
        a->setLookAtPosition(look);
    }
};

struct AnimatorIKTest : ::testing::Test {
    Engine engine;
    GameObject* body = nullptr;
    Animator* animator = nullptr;
    HandGoal* hand = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        engine.addSystem<AnimationSystem>(engine);
        body = &buildBody(engine, "Soldier");
        animator = &body->addComponent<Animator>();
        hand = &body->addComponent<HandGoal>();
        auto ctl = std::make_shared<AnimatorController>("Aim");
        AnimatorLayer& base = ctl->addLayer("Base");
        // Without this flag the layer runs neither onAnimatorIK nor the solver, and the goals
        // would never be set. Its one state has no clip, so IK starts from the rest pose.
        base.ikPass = true;
        base.addState("Idle");
        animator->setRuntimeAnimatorController(ctl);
        animator->setAvatar(std::make_shared<Avatar>(Avatar::standard("Placeholder")));
    }
    Vec3 handPosition() { return animator->getBoneTransform(HumanBone::LeftHand)->position(); }
};

TEST_F(AnimatorIKTest, BonesResolveByNameUnderTheAnimator) {
    ASSERT_NE(animator->getBoneTransform(HumanBone::Head), nullptr);
    EXPECT_EQ(&animator->getBoneTransform(HumanBone::Head)->gameObject(),
              body->findChild("Hips/Spine/Chest/Head"));
    EXPECT_TRUE(animator->isHuman());
    EXPECT_EQ(animator->getBoneTransform(HumanBone::LeftFoot), nullptr);  // not in this body
}

TEST_F(AnimatorIKTest, HandReachesAGoalWithinReach) {
    // The goal lies about 0.415 units from the shoulder, within the arm's reach of about 0.6, so
    // the hand can meet it exactly. The shoulder is read before the frame, while the body is at
    // rest.
    const Vec3 shoulder = animator->getBoneTransform(HumanBone::LeftUpperArm)->position();
    hand->goal = shoulder + Vec3(-0.2f, 0.1f, 0.35f);
    engine.frame(kFrameDt);
    EXPECT_EQ(hand->passes, 1);
    EXPECT_NEAR(Vec3::distance(handPosition(), hand->goal), 0, 1e-3);
    EXPECT_NEAR(Quat::angle(animator->getBoneTransform(HumanBone::LeftHand)->rotation(),
                            Quat::euler(0, 0, 90)),
                0, 0.1f);
    // Bone lengths stay.
    EXPECT_NEAR(Vec3::distance(animator->getBoneTransform(HumanBone::LeftLowerArm)->position(),
                               handPosition()),
                0.3f, 1e-4);
}

// At half weight the hand must come nearer to the goal without arriving. At weight 0 in the next
// frame it has to be back at rest, so no part of the first solve may remain in the bones.
TEST_F(AnimatorIKTest, GoalWeightMovesTheHandPartWayAndResetsEachFrame) {
    const Vec3 rest = handPosition();
    const Vec3 shoulder = animator->getBoneTransform(HumanBone::LeftUpperArm)->position();
    hand->goal = shoulder + Vec3(0, 0, 0.5f);
    hand->weight = 0.5f;
    engine.frame(kFrameDt);
    const Vec3 half = handPosition();
    EXPECT_LT(Vec3::distance(half, hand->goal), Vec3::distance(rest, hand->goal));
    EXPECT_GT(Vec3::distance(half, hand->goal), 0.05f);
    hand->weight = 0;
    engine.frame(kFrameDt);
    EXPECT_NEAR(Vec3::distance(handPosition(), rest), 0, 1e-4)
        << "the arm's rotations return to rest before each pass";
}

TEST_F(AnimatorIKTest, LookAtTurnsTheHeadTowardsTheTarget) {
    Transform& head = *animator->getBoneTransform(HumanBone::Head);
    // Switches the arm goal off, so only the look target acts.
    hand->weight = 0;
    hand->lookWeight = 1;
    hand->look = head.position() + Vec3(1, 0, 1);  // 45 degrees to the right
    engine.frame(kFrameDt);
    EXPECT_NEAR(Vec3::angle(head.forward(), Vec3(1, 0, 1)), 0, 0.1f);
    // The head turns about its own origin, so its position is the same as in the first frame. The
    // target is 180 degrees away; which side the head turns to is left open, and only the angle of
    // 90 is checked.
    hand->look = head.position() + Vec3(0, 0, -1);  // behind: limited to 90 degrees
    engine.frame(kFrameDt);
    EXPECT_NEAR(Vec3::angle(head.forward(), Vec3::forward()), 90, 0.1f);
}

/// Bends the head in the late frame, as the player's body turns its head towards the aim.
class HeadTurn : public Behaviour<HeadTurn> {
public:
    void lateUpdate() override {
        Transform* head = getComponent<Animator>()->getBoneTransform(HumanBone::Head);
        // Multiplies onto whatever rotation the bone has at that moment. Without a fresh write by
        // the animator each frame, five frames would add up to 50 degrees instead of 10.
        head->setLocalRotation(head->localRotation() * Quat::euler(0, 10, 0));
    }
};

TEST_F(AnimatorIKTest, LateBoneOverridesDoNotAccumulate) {
    hand->weight = 0;
    body->addComponent<HeadTurn>();
    for (int i = 0; i < 5; ++i)
        engine.frame(kFrameDt);
    EXPECT_NEAR(animator->getBoneTransform(HumanBone::Head)->localEulerAngles().y, 10, 1e-3)
        << "the animator puts the bone back before each late frame";
}

// Two bodies with the same bone names are in the scene and share one avatar. The bones have to
// come from below each animator's own object, even with Model as an extra level in between.
TEST_F(AnimatorIKTest, AvatarHandedToAnotherAnimatorFindsItsBones) {
    GameObject& root = engine.createObject("Root");
    GameObject& model = buildBody(engine, "Model", &root);
    Animator& rootAnimator = root.addComponent<Animator>();
    rootAnimator.setAvatar(animator->avatar());
    ASSERT_NE(rootAnimator.getBoneTransform(HumanBone::RightHand), nullptr);
    EXPECT_TRUE(rootAnimator.getBoneTransform(HumanBone::RightHand)->gameObject().isChildOf(model));
    // Bone scale stays as code sets it: the first-person body shrinks its head.
    rootAnimator.getBoneTransform(HumanBone::Head)->setLocalScale({1e-4f, 1e-4f, 1e-4f});
    // This animator has an avatar but no controller. Its tick may put bone rotations back, yet the
    // scale has to survive the frame.
    engine.frame(kFrameDt);
    EXPECT_FLOAT_EQ(rootAnimator.getBoneTransform(HumanBone::Head)->localScale().x, 1e-4f);
}

}  // namespace
}  // namespace engine
