#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// Notes every contact callback as "<kind> <other object>".
class ContactLog : public Behaviour<ContactLog> {
public:
    std::vector<std::string>* out = nullptr;
    std::vector<Collision> collisions;
    void onTriggerEnter(Collider& c) override { note("trigger-enter", c.gameObject()); }
    void onTriggerStay(Collider& c) override { note("trigger-stay", c.gameObject()); }
    void onTriggerExit(Collider& c) override { note("trigger-exit", c.gameObject()); }
    void onCollisionEnter(const Collision& c) override {
        collisions.push_back(c);
        note("enter", c.collider->gameObject());
    }
    void onCollisionStay(const Collision& c) override { note("stay", c.collider->gameObject()); }
    void onCollisionExit(const Collision& c) override { note("exit", c.collider->gameObject()); }

private:
    void note(const char* kind, const GameObject& other) {
        out->push_back(gameObject().name() + " " + kind + " " + other.name());
    }
};

/// Counts trigger enters; takes no stays.
class EnterCounter : public Behaviour<EnterCounter> {
public:
    int enters = 0, stays = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
};

/// Takes stays through a base that does not, sharing the base's class record.
class StayCounter : public EnterCounter {
public:
    void onTriggerStay(Collider&) override { ++stays; }
};

class ContactTest : public PhysicsTestWorld {
protected:
    std::vector<std::string> events;

    ContactLog& listen(GameObject& g) {
        auto& l = g.addComponent<ContactLog>();
        l.out = &events;
        return l;
    }
    int count(const std::string& e) const {
        return int(std::count(events.begin(), events.end(), e));
    }
    /// A kinematic sphere that code moves along X through a trigger box at the origin.
    Rigidbody& mover(float x) {
        SphereCollider& s = sphere("Ball", {x, 0, 0}, 0.25f);
        auto& rb = s.gameObject().addComponent<Rigidbody>();
        rb.setIsKinematic(true);
        return rb;
    }
    BoxCollider& zone() {
        BoxCollider& z = box("Zone", Vec3::zero(), {2, 2, 2});
        z.setIsTrigger(true);
        return z;
    }
};

TEST_F(ContactTest, TriggerEntersOnceStaysAndExitsOnLeaving) {
    BoxCollider& z = zone();
    listen(z.gameObject());
    Rigidbody& ball = mover(-3);
    listen(ball.gameObject());
    step();
    EXPECT_TRUE(events.empty());
    ball.movePosition({0, 0, 0});
    step();
    EXPECT_EQ(count("Zone trigger-enter Ball"), 1);
    EXPECT_EQ(count("Ball trigger-enter Zone"), 1);
    step(3);
    EXPECT_EQ(count("Zone trigger-enter Ball"), 1);
    EXPECT_EQ(count("Zone trigger-stay Ball"), 3);
    ball.movePosition({3, 0, 0});
    step(2);
    EXPECT_EQ(count("Zone trigger-exit Ball"), 1);
    EXPECT_EQ(count("Ball trigger-exit Zone"), 1);
    EXPECT_EQ(count("Zone trigger-stay Ball"), 3);
}

// Leaving the world by being disabled or destroyed ends a contact without an exit.
TEST_F(ContactTest, NoTriggerExitOnDisableOrDestroy) {
    BoxCollider& z = zone();
    listen(z.gameObject());
    Rigidbody& a = mover(0);
    Rigidbody& b = mover(0.5f);
    b.gameObject().setName("Other");
    step();
    ASSERT_EQ(count("Zone trigger-enter Ball"), 1);
    ASSERT_EQ(count("Zone trigger-enter Other"), 1);
    a.gameObject().getComponent<SphereCollider>()->setEnabled(false);
    engine.destroy(b.gameObject());
    step(3);
    EXPECT_EQ(count("Zone trigger-exit Ball"), 0);
    EXPECT_EQ(count("Zone trigger-exit Other"), 0);
    // Enabled again, it enters again.
    a.gameObject().getComponent<SphereCollider>()->setEnabled(true);
    step();
    EXPECT_EQ(count("Zone trigger-enter Ball"), 2);
}

// A step's events come pair by pair in the creation order of the pairs' colliders, whatever
// order Bullet found them in: the movers stand in the reverse of their creation order.
TEST_F(ContactTest, AStepsEventsComeInTheCreationOrderOfTheirPairs) {
    BoxCollider& z = zone();
    listen(z.gameObject());
    std::vector<Rigidbody*> movers;
    for (int i = 0; i < 4; ++i) {
        movers.push_back(&mover(-6 - float(i)));
        movers.back()->gameObject().setName("M" + std::to_string(i));
    }
    BoxCollider& z2 = box("Zone2", {0, 0, 0.5f}, {0.2f, 2, 0.2f});
    z2.setIsTrigger(true);
    listen(z2.gameObject());
    step();
    for (int i = 0; i < 4; ++i)
        movers[size_t(i)]->movePosition({0.6f - 0.4f * float(i), 0, 0.5f});
    step();
    for (Rigidbody* m : movers)
        m->movePosition({-6, 0, 0});
    step();
    EXPECT_EQ(events,
              (std::vector<std::string>{
                  "Zone trigger-enter M0", "Zone trigger-enter M1", "Zone trigger-enter M2",
                  "Zone trigger-enter M3", "Zone2 trigger-enter M1", "Zone2 trigger-enter M2",
                  "Zone trigger-exit M0", "Zone trigger-exit M1", "Zone trigger-exit M2",
                  "Zone trigger-exit M3", "Zone2 trigger-exit M1", "Zone2 trigger-exit M2"}));
}

// Stays are made only for objects with a component that takes them; a component added while
// the contact lasts, or one whose class takes them below its registered base, gets them.
TEST_F(ContactTest, StaysReachEveryComponentThatTakesThem) {
    BoxCollider& z = zone();
    auto& counter = z.gameObject().addComponent<EnterCounter>();
    mover(0);
    step(3);
    EXPECT_EQ(counter.enters, 1);
    listen(z.gameObject());
    step(2);
    EXPECT_EQ(count("Zone trigger-stay Ball"), 2);

    BoxCollider& far = box("Far", {20, 0, 0}, {2, 2, 2});
    far.setIsTrigger(true);
    auto& below = far.gameObject().addComponent<StayCounter>();
    mover(20);
    step(3);
    EXPECT_EQ(below.enters, 1);
    EXPECT_EQ(below.stays, 2);
}

// What code moves a little at a time meets triggers and rays where its shape stands, wherever
// it has gone: a static collider moved through a trigger on a body, or a trigger on a body
// moved through a static collider (a sight sphere on a walking soldier).
class SmallMovesTest : public ContactTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SmallMovesTest, MeetTriggersAndRaysWhereTheShapeStands) {
    const bool moverIsTrigger = GetParam();
    BoxCollider& z = box("Zone", Vec3::zero(), {2, 2, 2});
    listen(z.gameObject());
    constexpr int kPartLayer = 3;
    constexpr float kMove = 0.03f, kHalf = 0.1f, kEps = 1e-4f;
    BoxCollider& part = box("Part", {-3, 0, 0}, Vec3::one() * (2 * kHalf), kPartLayer);
    Collider& trigger = moverIsTrigger ? static_cast<Collider&>(part) : z;
    trigger.setIsTrigger(true);
    trigger.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
    float enteredAt = NAN, leftAt = NAN;
    for (int i = 1; i <= 200; ++i) {
        const float x = -3 + kMove * float(i);
        part.transform().setPosition({x, 0, 0});
        step();
        if (std::isnan(enteredAt) && count("Zone trigger-enter Part")) enteredAt = x;
        if (std::isnan(leftAt) && count("Zone trigger-exit Part")) leftAt = x;
        const auto through = world.raycast({x, 2, 0}, {0, -1, 0}, 5, 1u << kPartLayer);
        ASSERT_TRUE(through && through->gameObject == &part.gameObject()) << "at x " << x;
        EXPECT_FALSE(world.raycast({x + kHalf + 0.02f, 2, 0}, {0, -1, 0}, 5, 1u << kPartLayer))
            << "at x " << x;
    }
    // The faces meet at x = -1.1 and part again past 1.1 by more than the contact slop.
    const float meet = 1 + kHalf, apart = meet + PhysicsWorld::kContactSlop;
    EXPECT_GT(enteredAt, -apart - kEps);
    EXPECT_LE(enteredAt, -meet + kMove + kEps);
    EXPECT_GT(leftAt, apart - kEps);
    EXPECT_LE(leftAt, apart + kMove + kEps);
    EXPECT_EQ(count("Zone trigger-enter Part"), 1);
    EXPECT_EQ(count("Zone trigger-exit Part"), 1);
}

INSTANTIATE_TEST_SUITE_P(Movers, SmallMovesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Trigger" : "Collider"; });

// A solid collider without a body that code moves a little at every step (an animated body
// part) into a crate asleep on the floor, then away again: the crate wakes, is pushed out and
// hears the part come and go once each, from the moves that make and break the touch.
TEST_F(ContactTest, AMovedColliderWakesASleepingBodyAndComesAndGoesOnce) {
    floor();
    Rigidbody& crate = dynamicBox("Crate", {0, 0.5f, 0});
    crate.setSleepDelay(0.1f);
    listen(crate.gameObject());
    constexpr float kMove = 0.03f, kHalf = 0.1f, kStart = -2;
    BoxCollider& part = box("Part", {kStart, 0.5f, 0}, Vec3::one() * (2 * kHalf));
    for (int i = 0; i < 300 && !crate.isSleeping(); ++i)
        step();
    ASSERT_TRUE(crate.isSleeping());
    const float crateX = crate.transform().position().x;
    auto moveTo = [&](float x) {
        part.transform().setPosition({x, 0.5f, 0});
        step();
    };
    float x = kStart, wokeAt = NAN;
    while (x < crateX - 0.5f - kHalf + 0.05f) {  // 5 cm into the crate's face
        moveTo(x += kMove);
        if (std::isnan(wokeAt) && !crate.isSleeping()) wokeAt = x;
        const float gap = crateX - 0.5f - (x + kHalf);
        if (gap > PhysicsWorld::kContactSlop) {
            ASSERT_EQ(count("Crate enter Part"), 0) << "touched with the faces " << gap << " apart";
        }
    }
    EXPECT_EQ(count("Crate enter Part"), 1);
    step(5);  // the part stands still inside: the crate is pushed clear of it
    EXPECT_FALSE(std::isnan(wokeAt));
    EXPECT_GE(wokeAt, crateX - 0.5f - kHalf - 0.1f) << "woken before the part came near";
    EXPECT_GT(crate.transform().position().x, crateX + 0.01f);
    EXPECT_GT(count("Crate stay Part"), 0);
    while (x > kStart)
        moveTo(x -= kMove);
    step(5);
    EXPECT_EQ(count("Crate enter Part"), 1);
    EXPECT_EQ(count("Crate exit Part"), 1);
}

TEST_F(ContactTest, ContactsReachDisabledComponents) {
    BoxCollider& z = zone();
    ContactLog& l = listen(z.gameObject());
    l.setEnabled(false);
    mover(0);
    step();
    EXPECT_EQ(count("Zone trigger-enter Ball"), 1);
}

TEST_F(ContactTest, StaticTriggersIgnoreStaticColliders) {
    BoxCollider& z = zone();
    listen(z.gameObject());
    sphere("Rock", Vec3::zero(), 0.5f);
    step(3);
    EXPECT_TRUE(events.empty());
}

// Static mesh ground enters no trigger; a body's mesh and a static box still do.
struct GroundCase {
    const char* what;
    bool mesh, body;
    int enters;
};
class TriggerGroundTest : public ContactTest, public ::testing::WithParamInterface<GroundCase> {};

TEST_P(TriggerGroundTest, AWideTriggerMeetsOnlyGroundThatCanEnterIt) {
    const GroundCase& c = GetParam();
    GameObject& ground = object(c.what, Vec3::zero());
    if (c.mesh) {
        ground.addComponent<MeshCollider>().setMesh(
            {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}}, {0, 2, 1, 0, 3, 2});
    } else {
        ground.addComponent<BoxCollider>().setSize({10, 0.2f, 10});
    }
    if (c.body) ground.addComponent<Rigidbody>().setIsKinematic(true);
    Rigidbody& ball = mover(-30);
    auto& sight = ball.gameObject().addComponent<SphereCollider>();
    sight.setRadius(3);
    sight.setIsTrigger(true);
    listen(ball.gameObject());
    step();
    ball.movePosition({0, 1, 0});
    step(2);
    EXPECT_EQ(count(std::string("Ball trigger-enter ") + c.what), c.enters);
}

INSTANTIATE_TEST_SUITE_P(Grounds, TriggerGroundTest,
                         ::testing::Values(GroundCase{"StaticMesh", true, false, 0},
                                           GroundCase{"StaticBox", false, false, 1},
                                           GroundCase{"KinematicMesh", true, true, 1}));

TEST_F(ContactTest, CollisionsReachBothSidesWithContactsFromTheReceiversSide) {
    BoxCollider& ground = floor();
    listen(ground.gameObject());
    Rigidbody& crate = dynamicBox("Crate", {0, 2, 0});
    ContactLog& l = listen(crate.gameObject());
    step(40);
    EXPECT_EQ(count("Crate enter Floor"), 1);
    EXPECT_EQ(count("Floor enter Crate"), 1);
    EXPECT_GT(count("Crate stay Floor"), 0);
    ASSERT_EQ(l.collisions.size(), 1u);
    const Collision& c = l.collisions[0];
    EXPECT_EQ(c.collider, &ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_EQ(c.gameObject, &ground.gameObject());
    ASSERT_FALSE(c.contacts.empty());
    for (const ContactPoint& p : c.contacts) {
        EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the floor towards the crate
        EXPECT_NEAR(p.point.y, 0, 0.05f);
    }
    // Fell 1.5 m: about 5.4 m/s at impact; the floor sees the crate come down.
    EXPECT_NEAR(c.relativeVelocity.y, 5.4f, 0.3f);
    crate.transform().setPosition({0, 5, 0});
    step(3);
    EXPECT_EQ(count("Crate exit Floor"), 1);
    EXPECT_EQ(count("Floor exit Crate"), 1);
}

/// Keeps every collision enter and stay it hears, points included.
class PointLog : public Behaviour<PointLog> {
public:
    std::vector<Collision> heard;
    void onCollisionEnter(const Collision& c) override { heard.push_back(c); }
    void onCollisionStay(const Collision& c) override { heard.push_back(c); }
};

// Each pair's enters and stays carry the points of its own touch, seen from the receiver: a
// crate on a slab, the two children of one body on the two triangles of a mesh, and a crate
// whose pair with its slab is ignored, which hears nothing and falls through.
TEST_F(ContactTest, EachPairsEventsCarryItsOwnPointsFromTheReceiversSide) {
    box("Slab", {-4, -0.5f, 0}, {4, 1, 4});
    BoxCollider& under = box("Under", {4, -0.5f, 0}, {4, 1, 4});
    GameObject& patch = object("Patch", {0, 0, 6});
    patch.addComponent<MeshCollider>().setMesh({{-3, 0, -2}, {3, 0, -2}, {3, 0, 2}, {-3, 0, 2}},
                                               {0, 2, 1, 0, 3, 2});
    Rigidbody& crate = dynamicBox("Crate", {-4, 1, 0});
    Rigidbody& sunk = dynamicBox("Sunk", {4, 1, 0});
    world.ignoreCollision(*sunk.gameObject().getComponent<BoxCollider>(), under);
    GameObject& twin = object("Twin", {0, 1, 6});
    GameObject& left = object("Left", {-0.8f, 1, 6}, &twin);
    GameObject& right = object("Right", {0.8f, 1, 6}, &twin);
    for (GameObject* g : {&left, &right})
        g->addComponent<BoxCollider>().setSize({1, 1, 1.5f});
    twin.addComponent<Rigidbody>();
    struct Case {
        GameObject* receiver;
        const char* other;
        float minX, maxX;  ///< the receiver's extent, where its points lie
    };
    const Case cases[] = {
        {&crate.gameObject(), "Slab", -4.5f, -3.5f},
        {&left, "Patch", -1.3f, -0.3f},
        {&right, "Patch", 0.3f, 1.3f},
        {&sunk.gameObject(), nullptr, 0, 0},
    };
    std::vector<PointLog*> logs;
    for (const Case& c : cases)
        logs.push_back(&c.receiver->addComponent<PointLog>());
    step(50);
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.receiver->name());
        if (!c.other) {
            EXPECT_TRUE(logs[i]->heard.empty());
            EXPECT_LT(c.receiver->transform().position().y, -1);
            continue;
        }
        ASSERT_GT(logs[i]->heard.size(), 10u);  // the enter and the stays of the resting time
        for (const Collision& col : logs[i]->heard) {
            EXPECT_EQ(col.gameObject->name(), c.other);
            ASSERT_FALSE(col.contacts.empty());
            for (const ContactPoint& p : col.contacts) {
                EXPECT_GE(p.point.x, c.minX - 0.01f);
                EXPECT_LE(p.point.x, c.maxX + 0.01f);
                EXPECT_NEAR(p.point.y, 0, 0.05f);
                EXPECT_NEAR(p.normal.y, 1, 1e-3f);  // from the ground towards the receiver
                EXPECT_LE(p.separation, PhysicsWorld::kContactSlop);
            }
        }
    }
}

// A collider on a child of a body: its own object and the body's object both hear it.
TEST_F(ContactTest, ChildColliderContactsReachTheBodysObject) {
    BoxCollider& z = zone();
    GameObject& root = object("Root", {-3, 0, 0});
    GameObject& hand = object("Hand", {-3, 0, 0}, &root);
    hand.addComponent<SphereCollider>().setRadius(0.25f);
    auto& rb = root.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    listen(root);
    listen(hand);
    step();
    rb.movePosition(Vec3::zero());
    step();
    EXPECT_EQ(count("Hand trigger-enter Zone"), 1);
    EXPECT_EQ(count("Root trigger-enter Zone"), 1);
    (void)z;
}

// Rules changed while a body sleeps on the floor end its touch at the next step, whether or
// not the change wakes it: resting contacts are looked at again after any such change.
struct RestingRuleChange {
    const char* name;
    std::function<void(PhysicsWorld&, Collider&floor, Collider&crate)> before, change;
};

void PrintTo(const RestingRuleChange& c, std::ostream* os) {
    *os << c.name;
}

class RestingRulesTest : public ContactTest,
                         public ::testing::WithParamInterface<RestingRuleChange> {};

TEST_P(RestingRulesTest, EndTheTouchOfASleepingBodyAtTheNextStep) {
    BoxCollider& fl = floor();
    Rigidbody& crate = dynamicBox("Crate", {0, 0.5f, 0});
    crate.setSleepDelay(0.1f);
    listen(crate.gameObject());
    auto& part = *crate.gameObject().getComponent<BoxCollider>();
    if (GetParam().before) GetParam().before(world, fl, part);
    for (int i = 0; i < 300 && !crate.isSleeping(); ++i)
        step();
    ASSERT_TRUE(crate.isSleeping());
    step(3);  // resting contacts by now
    ASSERT_EQ(count("Crate enter Floor"), 1);
    ASSERT_EQ(count("Crate exit Floor"), 0);
    GetParam().change(world, fl, part);
    step();
    EXPECT_EQ(count("Crate exit Floor"), 1);
    step(5);
    EXPECT_EQ(count("Crate exit Floor"), 1);
    EXPECT_EQ(count("Crate enter Floor"), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, RestingRulesTest,
    ::testing::Values(
        // The floor named first: static, it wakes nobody.
        RestingRuleChange{
            "IgnoredFromTheFloor", nullptr,
            [](PhysicsWorld& w, Collider& f, Collider& c) { w.ignoreCollision(f, c); }},
        RestingRuleChange{
            "IgnoredFromTheCrate", nullptr,
            [](PhysicsWorld& w, Collider& f, Collider& c) { w.ignoreCollision(c, f); }},
        RestingRuleChange{
            "LayersParted", nullptr,
            [](PhysicsWorld& w, Collider&, Collider&) { w.ignoreLayerCollision(0, 0); }},
        RestingRuleChange{
            "MovedToALayerThatMissesTheFloor",
            [](PhysicsWorld& w, Collider&, Collider&) { w.ignoreLayerCollision(0, 8); },
            [](PhysicsWorld&, Collider&, Collider& c) { c.gameObject().setLayer(8); }}),
    [](const ::testing::TestParamInfo<RestingRuleChange>& i) { return i.param.name; });

/// A pile of crates dropped on a floor, some ignored with it on the way, stepped in a world
/// of its own; `everyStep` makes each step look at resting contacts too (an empty object's
/// new layer counts as a change of the rules).
struct CratePile {
    Engine engine;
    PhysicsWorld& world;
    std::vector<std::string> events;
    std::vector<Rigidbody*> crates;
    BoxCollider* ground = nullptr;
    GameObject* blank = nullptr;
    bool everyStep;

    explicit CratePile(bool everyStep)
        : world(engine.addSystem<PhysicsWorld>(engine)), everyStep(everyStep) {
        engine.log().setEcho(false);
        GameObject& f = engine.createObject("Floor");
        f.transform().setPosition({0, -0.5f, 0});
        ground = &f.addComponent<BoxCollider>();
        ground->setSize({100, 1, 100});
        blank = &engine.createObject("Blank");
        for (int i = 0; i < 12; ++i) {
            GameObject& g = engine.createObject("Crate" + std::to_string(i));
            g.transform().setPosition({float(i) * 1.2f, 0.3f + float(i % 3) * 0.2f, 0});
            g.transform().setRotation(Quat::euler({float(i % 4) * 9, float(i) * 13, 0}));
            g.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            auto& rb = g.addComponent<Rigidbody>();
            rb.setSleepDelay(0.1f);
            g.addComponent<ContactLog>().out = &events;
            crates.push_back(&rb);
        }
    }
    void step(int i) {
        if (everyStep) blank->setLayer(i % 2);
        // Crates ignored with the floor while they rest on it, and let back.
        if (i == 150 || i == 260)
            for (size_t c = 0; c < crates.size(); c += 3) {
                auto& part = *crates[c]->gameObject().getComponent<BoxCollider>();
                world.ignoreCollision(*ground, part, i == 150);
            }
        engine.frame(0.02f);
    }
};

TEST(RestingContactsTest, SkippingThemChangesNoPoseAndNoEvent) {
    CratePile fast(false), slow(true);
    int asleep = 0;
    for (int i = 0; i < 400; ++i) {
        if (i == 150)
            printf("sleeping at 150: %d %d %d %d\n", fast.crates[0]->isSleeping(),
                   fast.crates[3]->isSleeping(), fast.crates[6]->isSleeping(),
                   fast.crates[9]->isSleeping());
        fast.step(i);
        slow.step(i);
        ASSERT_EQ(fast.events, slow.events) << "step " << i;
        for (size_t c = 0; c < fast.crates.size(); ++c) {
            const Transform& a = fast.crates[c]->transform();
            const Transform& b = slow.crates[c]->transform();
            ASSERT_EQ(a.position(), b.position()) << "crate " << c << ", step " << i;
            ASSERT_EQ(a.rotation(), b.rotation()) << "crate " << c << ", step " << i;
            asleep += fast.crates[c]->isSleeping();
        }
    }
    EXPECT_GT(asleep, 1000);  // the crates rested for much of the run
    EXPECT_GT(std::count_if(fast.events.begin(), fast.events.end(),
                            [](const std::string& e) { return e.find("exit Floor") != e.npos; }),
              0);
}

/// Notes every contact callback with all it carries, floats bit for bit.
class FullContactLog : public Behaviour<FullContactLog> {
public:
    std::vector<std::string>* out = nullptr;
    void onTriggerEnter(Collider& c) override { note("trigger-enter", c.gameObject()); }
    void onTriggerStay(Collider& c) override { note("trigger-stay", c.gameObject()); }
    void onTriggerExit(Collider& c) override { note("trigger-exit", c.gameObject()); }
    void onCollisionEnter(const Collision& c) override { note("enter", c); }
    void onCollisionStay(const Collision& c) override { note("stay", c); }
    void onCollisionExit(const Collision& c) override { note("exit", c); }

private:
    void note(const char* kind, const GameObject& other) {
        out->push_back(gameObject().name() + " " + kind + " " + other.name());
    }
    void note(const char* kind, const Collision& c) {
        std::string line = gameObject().name() + " " + kind + " " + c.collider->gameObject().name();
        auto add = [&](const Vec3& v) {
            char text[96];
            std::snprintf(text, sizeof text, " %a %a %a", v.x, v.y, v.z);
            line += text;
        };
        add(c.relativeVelocity);
        for (const ContactPoint& p : c.contacts) {
            add(p.point);
            add(p.normal);
            add({p.separation, 0, 0});
        }
        out->push_back(line);
    }
};

/// Crates, two-part bodies and balls settling on a floor, partly inside a trigger zone, swept
/// by sight spheres, with seeded changes of every kind that may alter resting or sensed pairs.
/// `plain` changes a rule and the sensors' touches at every step, so that each step works out
/// its resting touches and matches its pairs with the last step's afresh.
struct ChangingYard {
    Engine engine;
    PhysicsWorld& world;
    std::vector<std::string> events;
    std::vector<Rigidbody*> bodies;
    std::vector<GameObject*> extras;  ///< parts added to two-part bodies
    std::vector<Rigidbody*> sights;   ///< kinematic bodies with sight spheres sweeping the yard
    Rigidbody* flicker = nullptr;     ///< a sight far off, touching a post at every other step
    BoxCollider* ground = nullptr;
    BoxCollider* zone = nullptr;
    GameObject* blank = nullptr;
    std::mt19937 rng;
    bool plain;

    ChangingYard(bool plain, unsigned seed)
        : world(engine.addSystem<PhysicsWorld>(engine)), rng(seed), plain(plain) {
        engine.log().setEcho(false);
        world.ignoreLayerCollision(0, 6);
        ground = &staticBox("Floor", {0, -0.5f, 0}, {100, 1, 100});
        zone = &staticBox("Zone", {3, 0.5f, 0}, {4, 2, 4});
        zone->setIsTrigger(true);
        blank = &engine.createObject("Blank");
        for (int i = 0; i < 18; ++i) {
            GameObject& g = engine.createObject("Body" + std::to_string(i));
            g.transform().setPosition({float(i % 6) * 1.3f, 0.4f + float(i / 6) * 0.7f, 0});
            g.transform().setRotation(Quat::euler({float(i % 4) * 7, float(i) * 11, 0}));
            if (i % 6 == 4) {
                g.addComponent<SphereCollider>().setRadius(0.3f);
            } else if (i % 6 == 5) {
                for (int k = 0; k < 2; ++k) {
                    GameObject& part =
                        engine.createObject(g.name() + "Part" + std::to_string(k), &g);
                    part.transform().setLocalPosition({k ? 0.35f : -0.35f, 0, 0});
                    part.addComponent<BoxCollider>().setSize({0.4f, 0.4f, 0.4f});
                    part.addComponent<FullContactLog>().out = &events;
                }
            } else {
                g.addComponent<BoxCollider>().setSize({0.5f, 0.5f, 0.5f});
            }
            auto& rb = g.addComponent<Rigidbody>();
            rb.setSleepDelay(0.1f);
            g.addComponent<FullContactLog>().out = &events;
            bodies.push_back(&rb);
        }
        // Sensors' pairs beside Bullet's, keys interleaved; two of the sights take stays.
        for (int k = 0; k < 3; ++k)
            sights.push_back(&sight("Sight" + std::to_string(k), k != 1));
        // Last, so that all other serials match the twin's: its touches change at each step of
        // a plain yard, whose sensors' pairs are then matched afresh with the last step's.
        GameObject& post = engine.createObject("Post");  // heard by nobody
        post.transform().setPosition({60, 0.5f, 0});
        post.addComponent<BoxCollider>();
        flicker = &sight("Flicker", false);
        flicker->transform().setPosition({57, 0.5f, 0});
    }
    Rigidbody& sight(const std::string& name, bool listens) {
        GameObject& g = engine.createObject(name);
        auto& sphere = g.addComponent<SphereCollider>();
        sphere.setRadius(1.2f);
        sphere.setIsTrigger(true);
        auto& rb = g.addComponent<Rigidbody>();
        rb.setIsKinematic(true);
        rb.setUseGravity(false);
        if (listens) g.addComponent<FullContactLog>().out = &events;
        return rb;
    }
    BoxCollider& staticBox(const char* name, const Vec3& pos, const Vec3& size) {
        GameObject& g = engine.createObject(name);
        g.transform().setPosition(pos);
        auto& b = g.addComponent<BoxCollider>();
        b.setSize(size);
        g.addComponent<FullContactLog>().out = &events;
        return b;
    }
    /// A seeded change: the draws never depend on the world, so that twins change alike.
    void change() {
        const unsigned kind = rng() % 160, pick = rng() % 18, other = rng() % 5;
        Rigidbody& b = *bodies[pick];
        GameObject& g = b.gameObject();
        Collider* own = g.getComponent<Collider>();
        switch (kind) {
            case 0:
                b.wakeUp();
                break;
            case 1:
                b.sleep();
                break;
            case 2:
                if (own) own->setIsTrigger(!own->isTrigger());
                break;
            case 3:
                if (own) own->setEnabled(!own->enabled());
                break;
            case 4:
                if (own)
                    world.ignoreCollision(*ground, *own, !world.getIgnoreCollision(*ground, *own));
                break;
            case 5:
                g.setLayer(g.layer() == 0 && other < 2 ? 6 : 0);
                break;
            case 6:
                b.setIsKinematic(!b.isKinematic());
                break;
            case 7:
                g.transform().setPosition({float(pick % 6) * 1.3f, 0.6f, float(other) * 0.2f});
                break;
            case 8:
                b.setVelocity({0, 1.5f, float(other) * 0.3f});
                break;
            case 9:
                g.setActive(!g.activeSelf());
                break;
            case 10:
                zone->transform().setPosition({3 + float(other) * 0.5f, 0.5f, 0});
                break;
            case 11:
                if (pick % 6 == 5) {  // one more part on a two-part body, or the last one gone
                    if (other < 3 || extras.empty()) {
                        GameObject& part =
                            engine.createObject("Extra" + std::to_string(extras.size()), &g);
                        part.transform().setLocalPosition({0, 0.3f, 0});
                        part.addComponent<BoxCollider>().setSize({0.3f, 0.3f, 0.3f});
                        part.addComponent<FullContactLog>().out = &events;
                        extras.push_back(&part);
                    } else {
                        engine.destroy(*extras.back());
                        extras.pop_back();
                    }
                }
                break;
            case 12:
                world.ignoreLayerCollision(0, 7, other < 2);
                break;
            case 13: {  // a sight switched off or on
                auto* sphere = sights[pick % 3]->gameObject().getComponent<SphereCollider>();
                sphere->setEnabled(!sphere->enabled());
                break;
            }
            case 14:  // a sight among Bullet's objects, or apart again
                sights[pick % 3]->setIsKinematic(!sights[pick % 3]->isKinematic());
                break;
            case 15:
            case 16:
            case 17: {  // off and on again before the step: its touches enter anew
                Collider* c =
                    other < 2 ? sights[pick % 3]->gameObject().getComponent<Collider>() : own;
                if (c && c->enabled()) {
                    c->setEnabled(false);
                    c->setEnabled(true);
                }
                break;
            }
            default:
                // Now and then one body woken while others fall asleep: the resting manifolds
                // change, often as many as before. Else nothing: the resting touches carry over.
                if (kind < 40) b.wakeUp();
                break;
        }
    }
    void step(int i) {
        if (plain) blank->setLayer(i % 2);
        for (size_t k = 0; k < sights.size(); ++k)
            sights[k]->transform().setPosition(
                {3 + 4 * std::sin(float(i) * 0.05f + float(k)), 0.5f, float(k) - 1});
        if (plain)  // grown into the post and back, moving nothing of Bullet's
            flicker->gameObject().getComponent<SphereCollider>()->setRadius(i % 2 ? 3.f : 1.2f);
        if (i > 60) change();
        engine.frame(0.02f);
    }
};

TEST(RestingContactsTest, KeptTouchesMatchOnesWorkedOutAfreshUnderSeededChanges) {
    for (unsigned seed : {1u, 2u, 3u}) {
        ChangingYard kept(false, seed), fresh(true, seed);
        int asleep = 0;
        size_t events = 0;
        for (int i = 0; i < 600; ++i) {
            kept.step(i);
            fresh.step(i);
            ASSERT_EQ(kept.events, fresh.events) << "seed " << seed << ", step " << i;
            events += kept.events.size();
            kept.events.clear();
            fresh.events.clear();
            for (size_t c = 0; c < kept.bodies.size(); ++c) {
                const Transform& a = kept.bodies[c]->transform();
                const Transform& b = fresh.bodies[c]->transform();
                ASSERT_EQ(a.position(), b.position()) << "body " << c << ", step " << i;
                ASSERT_EQ(a.rotation(), b.rotation()) << "body " << c << ", step " << i;
                asleep += kept.bodies[c]->isSleeping();
            }
        }
        EXPECT_GT(asleep, 3000) << "seed " << seed;  // much of the run at rest
        EXPECT_GT(events, 5000u) << "seed " << seed;
    }
}

/// Destroys its object, disables the other side's collider and deactivates the other's
/// object on the first contact it hears.
class Wrecker : public Behaviour<Wrecker> {
public:
    int* calls = nullptr;  // outlives the component, which destroys itself
    void onTriggerEnter(Collider& other) override {
        ++*calls;
        engine().destroy(gameObject());
        other.setEnabled(false);
        other.gameObject().setActive(false);
    }
};

TEST_F(ContactTest, CallbacksMayDestroyAndDisableDuringDelivery) {
    BoxCollider& z = zone();
    int calls = 0;
    z.gameObject().addComponent<Wrecker>().calls = &calls;
    listen(z.gameObject());
    mover(0);
    Rigidbody& b = mover(0.3f);
    b.gameObject().setName("Second");
    listen(b.gameObject());
    step();
    EXPECT_EQ(calls, 2);  // both entries, though the first call wrecked things
    EXPECT_EQ(count("Second trigger-enter Zone"), 0);  // deactivated before its turn
    step(3);
    EXPECT_EQ(world.colliderCount(), 0u);
}

}  // namespace
}  // namespace engine
