// The soldier's body reached by names: a part's "Tick" through the handle that remembers it.
#include "enemies/SoldierBody.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace game {
namespace {

struct TickedA : engine::Behaviour<TickedA> {
    int ticks = 0;
    void Tick() { ++ticks; }
    static void reflect(engine::Reflector<TickedA>& r) { r.method("Tick", &TickedA::Tick); }
};
struct TickedB : engine::Behaviour<TickedB> {
    int ticks = 0;
    void Tick() { ticks += 10; }
    static void reflect(engine::Reflector<TickedB>& r) { r.method("Tick", &TickedB::Tick); }
};
struct Untickable : engine::Behaviour<Untickable> {};

// One handle serves whatever part it is given: a part of another class gets its own Tick, a
// part without one is skipped with the warning, and none at all is nothing.
TEST(SoldierBodyTest, TickHandleFollowsThePartsClass) {
    engine::Engine engine;
    engine.log().setEcho(false);
    engine::GameObject& g = engine.createObject("Body");
    auto& a = g.addComponent<TickedA>();
    auto& b = g.addComponent<TickedB>();
    auto& none = g.addComponent<Untickable>();
    SoldierBody::TickHandle h;
    SoldierBody::tick(&a, h);
    SoldierBody::tick(&a, h);
    SoldierBody::tick(&b, h);
    SoldierBody::tick(&none, h);
    SoldierBody::tick(nullptr, h);
    SoldierBody::tick(&a, h);
    EXPECT_EQ(a.ticks, 3);
    EXPECT_EQ(b.ticks, 10);
}

}  // namespace
}  // namespace game
