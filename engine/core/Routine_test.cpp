/*
 * Runs an engine frame by frame and checks when routines and delayed calls happen. The Timer
 * component leaves its trace in log and ticks, and the fixture's frames method advances the engine
 * in steps of 0.1 s unless told otherwise, so a test starts something, advances a known time and
 * compares the trace. Routines and delayed calls write to the same trace, and starting a routine
 * already runs its first part before a frame passes.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

/// Routines and delayed calls that record when they ran (frame numbers).
class Timer : public Behaviour<Timer> {
public:
    std::vector<std::string> log;
    int ticks = 0;

    // The string forms of startRoutine and invoke find methods by these names; the other routines
    // are started by passing in the call itself.
    static void reflect(Reflector<Timer>& r) {
        r.method("Tick", &Timer::Tick)
            .method("Say", &Timer::Say)
            .method("Count", &Timer::Count)
            .method("Chain", &Timer::Chain);
    }
    void Tick() { ++ticks; }
    void Say(std::string what) { log.push_back(what); }
    void Chain() {
        log.push_back("chain");
        invoke("Chain", 0);  // must wait for the next pass, not loop forever
    }

    Routine Wait(float seconds, std::string tag) {
        co_await WaitSeconds(seconds);
        log.push_back(tag);
    }
    // Logs before each wait, so Frames(3) writes f0 at the start, f1 and f2 in the next two
    // frames, and needs a third frame to finish.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(i));
            co_await NextFrame{};
        }
    }
    Routine AtEnd() {
        co_await EndOfFrame{};
        log.push_back("end");
    }
    Routine Count(int n) {
        for (int i = 0; i < n; ++i) {
            ++ticks;
            co_await NextFrame{};
        }
    }
    Routine Outer() {
        log.push_back("outer-begin");
        // The inner routine runs to its first wait inside startRoutine, so f0 is logged before
        // Outer suspends on the returned handle.
        co_await startRoutine(Frames(2));
        log.push_back("outer-end");
    }
    Routine Forever() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    Timer* timer = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        timer = &engine.createObject("T").addComponent<Timer>();
    }
    void frames(int n, float dt = 0.1f) {
        for (int i = 0; i < n; ++i)
            engine.frame(dt);
    }
};

TEST_F(RoutineTest, RunsAtOnceUpToItsFirstWait) {
    timer->startRoutine(timer->Frames(3));
    EXPECT_EQ(timer->log, (std::vector<std::string>{"f0"}));
    frames(1);
    EXPECT_EQ(timer->log.back(), "f1");
    frames(5);
    EXPECT_EQ(timer->log.size(), 3u);
}

TEST_F(RoutineTest, TimedWaitsStretchWithTheTimeScaleAndFreezeAtZero) {
    timer->startRoutine(timer->Wait(1.0f, "done"));
    frames(5);  // 0.5 s
    EXPECT_TRUE(timer->log.empty());
    engine.time().setTimeScale(0);
    frames(100);
    EXPECT_TRUE(timer->log.empty());
    // Each frame now adds 0.05 s of game time: nine bring the clock from 0.5 to 0.95 s, the tenth
    // to 1.0 s, where the wait is due.
    engine.time().setTimeScale(0.5f);
    frames(9);  // 0.45 s of game time
    EXPECT_TRUE(timer->log.empty());
    frames(1);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"done"}));
}

TEST_F(RoutineTest, FrameWaitsResumeAtTimeScaleZero) {
    engine.time().setTimeScale(0);
    timer->startRoutine(timer->Frames(3));
    timer->startRoutine(timer->AtEnd());
    frames(2);
    // The end-of-frame resume comes after the per-frame step, so "end" falls between f1 of the
    // first frame and f2 of the second.
    EXPECT_EQ(timer->log, (std::vector<std::string>{"f0", "f1", "end", "f2"}));
}

TEST_F(RoutineTest, ZeroWaitStillYieldsAFrame) {
    timer->startRoutine(timer->Wait(0, "zero"));
    EXPECT_TRUE(timer->log.empty());
    frames(1);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"zero"}));
}

TEST_F(RoutineTest, WaitsForAnotherRoutine) {
    timer->startRoutine(timer->Outer());
    EXPECT_EQ(timer->log, (std::vector<std::string>{"outer-begin", "f0"}));
    frames(1);
    EXPECT_EQ(timer->log.back(), "f1");
    // Frames(2) leaves its loop in this frame, and finishing it resumes Outer at once rather than
    // a frame later.
    frames(1);
    EXPECT_EQ(timer->log.back(), "outer-end");
}

TEST_F(RoutineTest, StopByHandleByNameAndAll) {
    RoutineHandle h = timer->startRoutine(timer->Forever());
    timer->startRoutine("Count", 100);
    frames(2);
    // Two ticks at the start, one from each routine, plus two in each of two frames: 2 + 4 = 6.
    EXPECT_EQ(timer->ticks, 6);
    timer->stopRoutine(h);
    frames(1);
    EXPECT_EQ(timer->ticks, 7);
    timer->stopRoutine("Count");
    frames(1);
    EXPECT_EQ(timer->ticks, 7);
    timer->startRoutine(timer->Forever());
    timer->stopAllRoutines();
    frames(3);
    // Starting Forever again ticks once before stopAllRoutines ends it, which takes 7 to 8.
    EXPECT_EQ(timer->ticks, 8);
    EXPECT_EQ(engine.routines().runningCount(), 0u);
    timer->stopRoutine(h);  // stale handle: harmless
}

TEST_F(RoutineTest, DeactivationEndsRoutinesButNotDelayedCalls) {
    timer->startRoutine(timer->Forever());
    timer->invoke("Tick", 0.25f);
    frames(1);
    int before = timer->ticks;
    timer->gameObject().setActive(false);
    frames(5);
    // before is 2, one tick at the start and one in the first frame; the call due at 0.25 s makes
    // it 3 while the object is inactive.
    EXPECT_EQ(timer->ticks, before + 1);  // only the delayed call
    timer->gameObject().setActive(true);
    frames(2);
    EXPECT_EQ(timer->ticks, before + 1);  // the routine did not come back
    EXPECT_FALSE(timer->startRoutine("NoSuchRoutine"));
}

TEST_F(RoutineTest, DelayedCallWithZeroDelayRunsAtTheNextPassNotAtOnce) {
    timer->invoke("Tick", 0);
    EXPECT_EQ(timer->ticks, 0);
    engine.time().setTimeScale(0);
    frames(1);
    EXPECT_EQ(timer->ticks, 1);
    timer->invoke("Chain", 0);
    // Each Chain call queues the next with no delay; one call per pass gives three entries in
    // three frames.
    frames(3);
    EXPECT_EQ(timer->log.size(), 3u);  // once a pass
}

TEST_F(RoutineTest, DelayedCallsFreezeAtTimeScaleZero) {
    timer->invoke("Tick", 0.3f);
    engine.time().setTimeScale(0);
    frames(50);
    EXPECT_EQ(timer->ticks, 0);
    EXPECT_TRUE(timer->isInvoking("Tick"));
    engine.time().setTimeScale(1);
    frames(3);
    EXPECT_EQ(timer->ticks, 1);
    EXPECT_FALSE(timer->isInvoking("Tick"));
}

TEST_F(RoutineTest, RepeatingCallsCancelAndArguments) {
    timer->invokeRepeating("Tick", 0.2f, 0.5f);
    timer->invoke("Say", 0.1f, std::string("a"));
    timer->invoke("Say", 0.1f, std::string("b"));
    EXPECT_NEAR(engine.scheduler().dueTime(*timer, "Tick"), 0.2, 1e-6);
    frames(2);  // 0.2 s
    EXPECT_EQ(timer->ticks, 1);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"a", "b"}));
    // The first call came at 0.2 s and the next is due at 0.2 + 0.5 = 0.7 s, so seven frames in
    // all give two ticks.
    frames(5);  // 0.7 s
    EXPECT_EQ(timer->ticks, 2);
    timer->cancelInvoke("Tick");
    timer->cancelInvoke("Nothing");  // no-op
    frames(10);
    EXPECT_EQ(timer->ticks, 2);
    EXPECT_FALSE(timer->isInvoking());
    // An unknown name is logged by invoke itself, as no frame runs before the check.
    timer->invoke("Missing", 0);
    EXPECT_TRUE(engine.log().contains("no method 'Missing'"));
}

TEST_F(RoutineTest, CancelByNameDropsExactlyThatMethodsCallsOfThatOwner) {
    // Interleaved calls of several methods on two owners: cancelling one name of one owner
    // leaves every other call pending, and they still run in their order.
    Timer* other = &engine.createObject("other").addComponent<Timer>();
    struct Case {
        const char* cancel;
        int ticksLeft;  ///< Tick calls that still run
        std::vector<std::string> said;
    };
    // Chain is a registered method with no call pending and Nothing is not registered; cancelling
    // either must leave all seven calls of timer in place.
    const std::vector<Case> cases = {
        {"Tick", 0, {"a", "b", "c", "d"}},
        {"Say", 3, {}},
        {"Chain", 3, {"a", "b", "c", "d"}},
        {"Nothing", 3, {"a", "b", "c", "d"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cancel);
        timer->ticks = other->ticks = 0;
        timer->log.clear();
        other->log.clear();
        for (int i = 0; i < 3; ++i) {
            // The Tick calls of timer fall at 0, 0.1 and 0.2 s and its Say calls at 0.05, 0.15 and
            // 0.25 s, so the two names alternate in what is pending.
            timer->invoke("Tick", 0.1f * float(i));
            timer->invoke("Say", 0.05f + 0.1f * float(i), std::string(1, char('a' + i)));
            other->invoke("Tick", 0.1f);
            other->invoke("Say", 0.1f, std::string("o"));
        }
        timer->invoke("Say", 0.3f, std::string("d"));
        timer->cancelInvoke(c.cancel);
        EXPECT_EQ(timer->isInvoking("Tick"), c.ticksLeft > 0);
        EXPECT_EQ(timer->isInvoking("Say"), !c.said.empty());
        EXPECT_TRUE(other->isInvoking("Tick"));
        EXPECT_TRUE(other->isInvoking("Say"));
        frames(10);
        EXPECT_EQ(timer->ticks, c.ticksLeft);
        EXPECT_EQ(timer->log, c.said);
        EXPECT_EQ(other->ticks, 3);
        EXPECT_EQ(other->log, (std::vector<std::string>{"o", "o", "o"}));
        EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
    }
}

TEST_F(RoutineTest, CancelByNameAfterCallsRanAndAnOwnerWent) {
    // Calls that ran, a repeating one rescheduled and an owner destroyed reshuffle what is
    // pending before the names are cancelled.
    Timer* b = &engine.createObject("b").addComponent<Timer>();
    Timer* c = &engine.createObject("c").addComponent<Timer>();
    timer->invoke("Tick", 0.15f);
    timer->invoke("Say", 0.55f, std::string("a"));
    timer->invokeRepeating("Tick", 0.25f, 0.2f);
    b->invoke("Tick", 0.15f);
    b->invoke("Say", 0.55f, std::string("b"));
    c->invoke("Tick", 0.35f);
    c->invoke("Say", 0.55f, std::string("c"));
    frames(2);  // 0.2 s: both first ticks ran
    timer->invoke("Say", 0.05f, std::string("a2"));
    engine.destroy(*b);
    frames(1);  // 0.3 s: "a2" and the first repeat ran, b is gone
    EXPECT_EQ(timer->ticks, 2);
    timer->cancelInvoke("Tick");
    c->cancelInvoke("Say");
    EXPECT_FALSE(timer->isInvoking("Tick"));
    EXPECT_TRUE(timer->isInvoking("Say"));
    EXPECT_TRUE(c->isInvoking("Tick"));
    EXPECT_FALSE(c->isInvoking("Say"));
    // This takes the clock to 0.8 s, past "a" at 0.55 s and c's tick at 0.35 s, and also past 0.45
    // and 0.65 s, where the cancelled repeat would have run.
    frames(5);
    EXPECT_EQ(timer->ticks, 2);
    EXPECT_EQ(timer->log, (std::vector<std::string>{"a2", "a"}));
    EXPECT_EQ(c->ticks, 1);
    EXPECT_TRUE(c->log.empty());
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(RoutineTest, DelayedCallsGoOnWhileDisabledAndEndWithTheComponent) {
    timer->invoke("Tick", 0.1f);
    timer->setEnabled(false);
    frames(2);
    EXPECT_EQ(timer->ticks, 1);
    timer->invokeRepeating("Tick", 0.1f, 0.1f);
    // A repeating call would stay pending for good unless destroying its component dropped it, so
    // a count of zero shows that it went.
    engine.destroy(*timer);
    frames(5);
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

}  // namespace
}  // namespace engine
