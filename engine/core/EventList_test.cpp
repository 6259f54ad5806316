/*
 * Tests the wiring check, the handling of unknown methods and the choice of argument in event
 * lists. Each test gets a fresh engine with one object, wires entries to it or its component, then
 * reads the engine's log and the targets' state. The log is cleared at the points where only later
 * lines should count.
 */
#include "engine/core/EventList.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

class Door : public Behaviour<Door> {
public:
    int opened = 0;
    // The string registered here is the name entries are matched against, so it must agree with
    // the names wired in the tests.
    static void reflect(Reflector<Door>& r) { r.method("Open", &Door::Open); }
    void Open() { ++opened; }
};

/// Inherits Door's methods: a subclass target must not be reported.
class BigDoor : public Behaviour<BigDoor, Door> {};

// Counts lines at warning level or above among those the log still holds; each comparison adds 0
// or 1.
int warnings(const Log& log) {
    int n = 0;
    for (const Log::Line& l : log.last(Log::kRingLines))
        n += l.level >= Log::Level::Warning;
    return n;
}

struct EventListTest : ::testing::Test {
    Engine engine;
    // Must stay below the engine, since members are initialised in declaration order and this one
    // calls it.
    GameObject& gate = engine.createObject("Gate");
    EventListTest() { engine.log().setEcho(false); }
};

TEST_F(EventListTest, WiringIsCheckedWhenAnEntryIsAdded) {
    struct Case {
        const char* method;
        bool onObject;        ///< wired to the game object rather than its component
        const char* warning;  ///< expected at add; empty: none
    };
    // "open" next to "Open" pins down that names match by exact case.
    const Case cases[] = {
        {"Open", false, ""},
        {"Close", false, "event: BigDoor on 'Gate' has no method 'Close'"},
        {"open", false, "event: BigDoor on 'Gate' has no method 'open'"},
        {"SetActive", true, ""},
        {"Open", true, "event: object 'Gate' has no method 'Open'"},
    };
    auto& door = gate.addComponent<BigDoor>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // Drops the lines of the previous case, so the count of 0 or 1 belongs to this add alone.
        engine.log().clear();
        EventList list;
        if (c.onObject)
            list.add(gate, c.method, true);
        else
            list.add(door, c.method);
        EXPECT_EQ(list.entries().size(), 1u);  // kept: invoking still reports it
        if (*c.warning) {
            EXPECT_EQ(warnings(engine.log()), 1);
            EXPECT_TRUE(engine.log().contains(c.warning));
        } else {
            EXPECT_EQ(warnings(engine.log()), 0);
        }
    }
}

TEST_F(EventListTest, InvokingAnUnknownMethodStillSaysSoAndTheRestRun) {
    auto& door = gate.addComponent<Door>();
    EventList list;
    list.add(door, "Slam");
    list.add(door, "Open");
    // Adding "Slam" has already logged a warning; clearing it leaves the final check to see only
    // what invoking logs.
    engine.log().clear();
    list.invoke(engine.log());
    EXPECT_EQ(door.opened, 1);
    EXPECT_TRUE(engine.log().contains("event: Door has no method 'Slam'"));
}

TEST_F(EventListTest, EntriesWithoutAnArgumentTakeTheGivenValue) {
    GameObject& lamp = engine.createObject("Lamp");
    EventList list;
    list.add(lamp, "SetActive");        // takes the value
    list.add(gate, "SetActive", true);  // keeps its own
    // The false reaches only the lamp; the gate would go inactive too if its own true were
    // overridden.
    list.invoke(engine.log(), Arg(false));
    EXPECT_FALSE(lamp.activeSelf());
    EXPECT_TRUE(gate.activeSelf());
    list.invoke(engine.log());  // no value: SetActive alone switches on
    EXPECT_TRUE(lamp.activeSelf());
}

}  // namespace
}  // namespace engine
