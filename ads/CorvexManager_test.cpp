// The analytics facade's start, retries and wrappers, and the scene events with their lock.
#include "ads/CorvexManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ads/AdsTest.h"
#include "ads/CorvexEvents.h"

namespace game::testing {
namespace {

class Analytics : public AdsTest {
protected:
    /// The facade (online once its first read ran at 5 s) and a CorvexManager with `delay`.
    CorvexManager& manager(float delay) {
        // The manager joins a scene that also holds the facade, because InitializeCorvexAnalytics
        // gives up without AdsManager::Instance.
        load([delay](engine::Scene& s) {
            s.create("CorvexManager").addComponent<CorvexManager>().initializationDelay = delay;
        });
        return *engine.findObjectOfType<CorvexManager>();
    }
};

// With no delay, start calls InitializeCorvexAnalytics before the facade's first read at 5 s, so
// it returns at the iConnected test, and nothing schedules another attempt in the 20 s that
// follow.
TEST_F(Analytics, ADelayOfZeroFindsTheDeviceNotYetOnlineAndNeverTriesAgain) {
    CorvexManager& c = manager(0);
    seconds(20);
    EXPECT_EQ(count("analytics.check"), 0);
    EXPECT_FALSE(c.isDebuggable);
}

TEST_F(Analytics, ADelayOfSixChecksOnceTheFacadeIsOnline) {
    CorvexManager& c = manager(6);
    seconds(5.9f);
    EXPECT_EQ(count("analytics.check"), 0);
    // This brings the clock to 6.9 s: the wait ended at 6 s, after the read at 5 s, and the
    // check's 0.5 s are over by about 6.5 s, so its result is visible too.
    seconds(1);
    EXPECT_EQ(count("analytics.check"), 1);
    EXPECT_TRUE(c.isDebuggable);
    EXPECT_TRUE(c.app.has_value());
}

TEST_F(Analytics, AFailedCheckIsRetriedAfterTheDelayWithItsLine) {
    set({{"analytics", "missing"}});
    manager(6);
    seconds(20);  // checks at 6 s, then 6 s after each failure (a check takes 0.5 s)
    // Checks start at about 6, 12.5 and 19 s. The third fails at about 19.5 s, still inside the 20
    // s, so lines and checks are equal in number; a fourth would start only at about 25.5 s.
    EXPECT_EQ(count("analytics.check"), 3);
    EXPECT_EQ(lines("Could not resolve all Corvex dependencies: missing"), 3);
}

TEST_F(Analytics, ARetryWhoseComponentIsGoneEndsQuietly) {
    set({{"analytics", "missing"}});
    CorvexManager& c = manager(6);
    // The first check has failed by about 6.5 s, so the retry is already waiting when the object
    // is destroyed. It wakes at about 12.5 s, before this test ends at 13.6 s.
    seconds(6.6f);
    engine.destroy(c.gameObject());
    seconds(7);
    EXPECT_EQ(count("analytics.check"), 1);
}

TEST_F(Analytics, ANegativeDelayCountsAsZero) {
    manager(-1);
    // One frame is enough, because start calls delay() itself and the warning is written there.
    frames(1);
    EXPECT_TRUE(logged("CorvexManager: an initialization delay of -1 s counts as 0"));
}

TEST_F(Analytics, TheWrappersWriteTheirDebugLinesOnceStarted) {
    // A delay of 0 leads to no check that could raise isDebuggable, so the loop below controls the
    // flag alone.
    CorvexManager& c = manager(0);
    struct Case {
        std::function<void()> call;
        const char* line;
        const char* event;
    };
    const Case cases[] = {
        {[&c] { c.LogEvent("shot"); }, "LogEvent().eventName:  shot", "analytics: shot"},
        {[&c] { c.LogEvent("shot", "gun", 3); },
         "LogEvent().eventName:  shot | parameterName:  gun | (int)parameterValue:  3",
         "analytics: shot gun=3"},
        {[&c] { c.LogEvent("shot", "gun", std::string("m4")); },
         "LogEvent().eventName:  shot | parameterName:  gun | (string)parameterValue:  m4",
         "analytics: shot gun=m4"},
        {[&c] { c.LogEventParameter("kill", "head", 2); },
         "LogEventParameter().eventName:  kill | parameterName:  head | (int)parameterValue:  2",
         "analytics: kill head=2"},
        {[&c] { c.LogEventParameter("kill", "by", std::string("dog")); },
         "LogEventParameter().eventName:  kill | parameterName:  by | (string)parameterValue:  "
         "dog",
         "analytics: kill by=dog"},
    };
    for (bool debuggable : {false, true}) {
        c.isDebuggable = debuggable;
        for (const Case& k : cases) {
            // Without the clear, the second pass would find the event lines that the first pass
            // left behind.
            engine.log().clear();
            k.call();
            EXPECT_EQ(logged(k.line), debuggable) << k.line;
            // The event is expected in both passes, since the flag gates only the debug line.
            EXPECT_TRUE(logged(k.event)) << k.event;
        }
    }
}

TEST_F(AdsTest, SceneEventsAndTheLockGate) {
    CorvexEvents* events = nullptr;
    engine::GameObject* lock = nullptr;
    scene([&](engine::Scene& s) {
        events = &s.create("Events").addComponent<CorvexEvents>();
        lock = &s.create("Lock");
        events->LockedObject = lock;
    });
    frames(1);
    EXPECT_EQ(lines("analytics: ent_mainMenu"), 1);
    events->EventCheckForDravemoor("btn_dravemoor");
    EXPECT_FALSE(logged("analytics: btn_dravemoor"));
    lock->setActive(false);
    events->EventCheckForDravemoor("btn_dravemoor");
    EXPECT_TRUE(logged("analytics: btn_dravemoor"));
    EXPECT_EQ(logged("in here"), engine.device().isDebugBuild());
    // An unset reference takes a different branch from a hidden object: the event is held back
    // even though nothing is active.
    events->LockedObject = nullptr;
    events->EventCheckForDravemoor("unset");
    EXPECT_FALSE(logged("analytics: unset"));
    // CorvexEvents passes an empty name on as it is; the refusal comes from the analytics service.
    events->InvokeCorvexEvent("");
    EXPECT_TRUE(logged("analytics: an event without a name is refused"));
}

}  // namespace
}  // namespace game::testing
