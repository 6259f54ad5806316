// The soldier's body reached by names: a part's "Tick" and its move fields through the
// handles that remember them.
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

/// Two unit controls of different layouts, and one whose fields have the wrong types.
struct LegsA : engine::Behaviour<LegsA> {
    engine::Vec3 destPosition;
    bool moveToPosition = false;
    float stopDistance = 2;
    static void reflect(engine::Reflector<LegsA>& r) {
        r.field("destPosition", &LegsA::destPosition)
            .field("moveToPosition", &LegsA::moveToPosition)
            .field("stopDistance", &LegsA::stopDistance);
    }
};
struct LegsB : engine::Behaviour<LegsB> {
    float pad = 0;
    float stopDistance = 5;
    bool moveToPosition = false;
    engine::Vec3 destPosition;
    static void reflect(engine::Reflector<LegsB>& r) {
        r.field("pad", &LegsB::pad)
            .field("stopDistance", &LegsB::stopDistance)
            .field("moveToPosition", &LegsB::moveToPosition)
            .field("destPosition", &LegsB::destPosition);
    }
};
struct LegsWrong : engine::Behaviour<LegsWrong> {
    float moveToPosition = 0;
    int stopDistance = 7;
    static void reflect(engine::Reflector<LegsWrong>& r) {
        r.field("moveToPosition", &LegsWrong::moveToPosition)
            .field("stopDistance", &LegsWrong::stopDistance);
    }
};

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

// One set of field handles moved from part to part writes each part's own fields, never the
// field at the offset of the part it saw before.
TEST(SoldierBodyTest, UnitFieldsFollowThePartsClass) {
    engine::Engine engine;
    engine.log().setEcho(false);
    engine::GameObject& g = engine.createObject("Body");
    auto& a = g.addComponent<LegsA>();
    auto& b = g.addComponent<LegsB>();
    auto& wrong = g.addComponent<LegsWrong>();
    SoldierBody::UnitFields f;
    SoldierBody::moveTo(&a, {1, 2, 3}, f);
    EXPECT_EQ(a.destPosition, (engine::Vec3{1, 2, 3}));
    EXPECT_TRUE(a.moveToPosition);
    EXPECT_FLOAT_EQ(SoldierBody::stopDistance(&a, f), 2);

    SoldierBody::moveTo(&b, {4, 5, 6}, f);
    EXPECT_EQ(b.destPosition, (engine::Vec3{4, 5, 6}));
    EXPECT_TRUE(b.moveToPosition);
    EXPECT_FLOAT_EQ(b.pad, 0);
    EXPECT_FLOAT_EQ(SoldierBody::stopDistance(&b, f), 5);
    SoldierBody::stop(&b, f);
    EXPECT_FALSE(b.moveToPosition);
    EXPECT_TRUE(a.moveToPosition);

    SoldierBody::moveTo(&wrong, {7, 8, 9}, f);
    SoldierBody::stop(&wrong, f);
    EXPECT_FLOAT_EQ(wrong.moveToPosition, 0);
    EXPECT_FLOAT_EQ(SoldierBody::stopDistance(&wrong, f), SoldierBody::kDefaultStopDistance);
    EXPECT_FLOAT_EQ(SoldierBody::stopDistance(nullptr, f), SoldierBody::kDefaultStopDistance);

    SoldierBody::stop(&a, f);
    EXPECT_FALSE(a.moveToPosition);
    EXPECT_EQ(a.destPosition, (engine::Vec3{1, 2, 3}));
}

}  // namespace
}  // namespace game
