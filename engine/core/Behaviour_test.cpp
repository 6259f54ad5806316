// Calls by name: a method that takes and returns nothing is called through its plain entry,
// which must do what the general call does for every kind of method a class can register.
#include "engine/core/Behaviour.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

/// A base whose plain and virtual methods the derived class registers as its own.
class Walker : public Behaviour<Walker> {
public:
    std::vector<std::string> log;
    void Step() { log.push_back("step"); }
    virtual void Turn() { log.push_back("walker-turn"); }
    static void reflect(Reflector<Walker>& r) { r.method("Step", &Walker::Step); }
};

class Soldier : public Behaviour<Soldier, Walker> {
public:
    int ticks = 0;
    void Tick() { ++ticks; }
    void Turn() override { log.push_back("soldier-turn"); }
    void Say(std::string what) { log.push_back(what); }
    void Count(int n) { ticks += n; }
    Routine March() {
        log.push_back("march");
        co_await NextFrame{};
        log.push_back("marched");
    }
    static void reflect(Reflector<Soldier>& r) {
        r.method("Tick", &Soldier::Tick)
            .method("Step", &Walker::Step)
            .method("Turn", &Walker::Turn)
            .method("Say", &Soldier::Say)
            .method("Count", &Soldier::Count)
            .method("March", &Soldier::March);
    }
};

// Every method of the class, called on one soldier by the general call and on its twin by the
// plain entry where there is one, leaves the two soldiers alike, and only methods that take
// and return nothing have a plain entry.
TEST(CallByName, PlainEntryDoesWhatTheGeneralCallDoes) {
    struct Case {
        const char* method;
        bool plain;
    };
    const Case cases[] = {
        {"Tick", true}, {"Step", true},   {"Turn", true},
        {"Say", false}, {"Count", false}, {"March", false},
    };
    Engine engine;
    engine.log().setEcho(false);
    GameObject& g = engine.createObject("Yard");
    auto& general = g.addComponent<Soldier>();
    auto& twin = g.addComponent<Soldier>();
    const ClassInfo& info = Soldier::info();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        const MethodInfo* m = info.findMethod(c.method);
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->callPlain != nullptr, c.plain);
        if (!m->callPlain) continue;
        for (int i = 0; i < 3; ++i) {
            EXPECT_FALSE(m->call(general, {}));
            m->callPlain(*m, twin);
        }
        EXPECT_EQ(twin.ticks, general.ticks);
        EXPECT_EQ(twin.log, general.log);
    }
    EXPECT_EQ(general.ticks, 3);
    EXPECT_EQ(general.log, (std::vector<std::string>{"step", "step", "step", "soldier-turn",
                                                     "soldier-turn", "soldier-turn"}));
    // The base's own record calls the base's method on the base.
    const MethodInfo* baseStep = Walker::info().findMethod("Step");
    ASSERT_NE(baseStep, nullptr);
    ASSERT_NE(baseStep->callPlain, nullptr);
    auto& walker = g.addComponent<Walker>();
    baseStep->callPlain(*baseStep, walker);
    EXPECT_EQ(walker.log, (std::vector<std::string>{"step"}));
}

// Component::call takes the plain entry for plain methods and the general one for the rest:
// arguments still arrive, routines still start, unknown names still fail.
TEST(CallByName, CallByNameOnAComponentKeepsEveryKindOfMethod) {
    Engine engine;
    engine.log().setEcho(false);
    auto& s = engine.createObject("Yard").addComponent<Soldier>();
    EXPECT_TRUE(s.call("Tick"));
    EXPECT_TRUE(s.call("Tick", 5));  // a plain method ignores what it is given
    EXPECT_TRUE(s.call("Count", 4));
    EXPECT_TRUE(s.call("Say", std::string("hello")));
    EXPECT_TRUE(s.call("Turn"));
    EXPECT_TRUE(s.call("March"));
    EXPECT_FALSE(s.call("Fly"));
    EXPECT_EQ(s.ticks, 6);
    EXPECT_EQ(s.log, (std::vector<std::string>{"hello", "soldier-turn", "march"}));
    EXPECT_EQ(engine.routines().runningCount(), 1u);
}

}  // namespace
}  // namespace engine
