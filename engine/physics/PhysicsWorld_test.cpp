#include "engine/physics/PhysicsWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"
#include "engine/physics/PhysicsWorldImpl.h"

namespace engine {
namespace {

using StepTest = PhysicsTestWorld;

TEST_F(StepTest, BodyFallsUnderGravityAndComesToRestOnTheFloor) {
    floor();
    Rigidbody& rb = dynamicBox("Crate", {0, 5, 0});
    step(25);  // 0.5 s of free fall
    const float t = 25 * kStep;
    EXPECT_NEAR(rb.transform().position().y, 5 - 0.5f * 9.81f * t * t, 0.1f);
    EXPECT_NEAR(rb.velocity().y, -9.81f * t, 0.05f);
    step(150);
    EXPECT_NEAR(rb.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(rb.velocity().length(), 0, 0.05f);
}

TEST_F(StepTest, NoStepAtTimeScaleZeroAndHalfTheStepsAtHalf) {
    Rigidbody& rb = dynamicBox("Crate", {0, 5, 0});
    engine.time().setTimeScale(0);
    step(10);
    EXPECT_EQ(world.stepCount(), 0);
    EXPECT_FLOAT_EQ(rb.transform().position().y, 5);
    engine.time().setTimeScale(0.5f);
    step(20);
    EXPECT_EQ(world.stepCount(), 10);
    EXPECT_LT(rb.transform().position().y, 5);
}

// The engine hands physics the step that code set; physics never rescales it, so slow motion
// that shortens the step slows the simulation.
TEST_F(StepTest, StepsByExactlyTheFixedStepItIsHanded) {
    Rigidbody& rb = dynamicBox("Crate", {0, 50, 0});
    engine.time().setTimeScale(0.5f);
    engine.time().setFixedDeltaTime(0.01f);
    step(10);  // 10 frames of 0.01 s game time: 10 steps of 0.01 s
    EXPECT_EQ(world.stepCount(), 10);
    EXPECT_NEAR(rb.velocity().y, -9.81f * 0.1f, 0.01f);
}

TEST_F(StepTest, GravityAndUseGravity) {
    Rigidbody& a = dynamicBox("A", {0, 10, 0});
    Rigidbody& b = dynamicBox("B", {5, 10, 0});
    b.setUseGravity(false);
    world.setGravity({0, -1, 0});
    step(50);
    EXPECT_NEAR(a.velocity().y, -1, 0.02f);
    EXPECT_NEAR(b.transform().position().y, 10, 1e-4f);
    world.setGravity({0, std::nanf(""), 0});
    EXPECT_TRUE(engine.log().contains("gravity"));
    EXPECT_NEAR(world.gravity().y, -1, 1e-6f);
}

TEST_F(StepTest, CodeMovingADynamicBodyTeleportsItAndKeepsItsVelocity) {
    Rigidbody& rb = dynamicBox("Crate", {0, 10, 0});
    rb.setUseGravity(false);
    rb.setVelocity({1, 0, 0});
    step();
    rb.transform().setPosition({20, 3, 0});
    step();
    EXPECT_NEAR(rb.transform().position().x, 20 + kStep, 1e-3f);
    EXPECT_NEAR(rb.transform().position().y, 3, 1e-4f);
    EXPECT_NEAR(rb.velocity().x, 1, 1e-4f);
}

TEST_F(StepTest, KinematicBodyFollowsMovePositionAndPushesDynamicOnes) {
    floor();
    Rigidbody& pusher = dynamicBox("Pusher", {0, 0.5f, 0});
    pusher.setIsKinematic(true);
    Rigidbody& crate = dynamicBox("Crate", {1.5f, 0.5f, 0});
    step(10);
    EXPECT_NEAR(pusher.transform().position().y, 0.5f, 1e-4f);  // no gravity
    for (int i = 0; i < 50; ++i) {
        pusher.movePosition(pusher.position() + Vec3(0.04f, 0, 0));  // 2 m/s
        step();
    }
    EXPECT_NEAR(pusher.transform().position().x, 2, 1e-3f);
    EXPECT_GT(crate.transform().position().x, 2.9f);  // pushed ahead of it
}

TEST_F(StepTest, ForcesByMode) {
    struct Case {
        ForceMode mode;
        float expected;  // m/s after one step of a 2 kg body pushed with 10
    };
    const Case cases[] = {{ForceMode::Force, 10.0f / 2 * kStep},
                          {ForceMode::Acceleration, 10 * kStep},
                          {ForceMode::Impulse, 10.0f / 2},
                          {ForceMode::VelocityChange, 10}};
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = dynamicBox("Body", {x += 10, 10, 0}, Vec3::one(), 2);
        rb.setUseGravity(false);
        rb.addForce({10, 0, 0}, c.mode);
        step();
        EXPECT_NEAR(rb.velocity().x, c.expected, 1e-3f) << int(c.mode);
        engine.destroy(rb.gameObject());
    }
    Rigidbody& spin = dynamicBox("Spin", {0, 20, 0});
    spin.setUseGravity(false);
    spin.addRelativeTorque({0, 1, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_NEAR(spin.angularVelocity().y, 1, 1e-3f);
    spin.addTorque({0, 100, 0}, ForceMode::VelocityChange);
    step();
    EXPECT_NEAR(spin.angularVelocity().length(), Rigidbody::kDefaultMaxAngularVelocity, 1e-3f);
}

TEST_F(StepTest, ExplosionPushesAwayAndFallsOffWithDistance) {
    Rigidbody& near = dynamicBox("Near", {2, 0, 0});
    Rigidbody& far = dynamicBox("Far", {-6, 0, 0});
    Rigidbody& outside = dynamicBox("Outside", {0, 0, 20});
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->setUseGravity(false);
    for (Rigidbody* rb : {&near, &far, &outside})
        rb->addExplosionForce(10, Vec3::zero(), 10, 0, ForceMode::Impulse);
    step();
    EXPECT_NEAR(near.velocity().x, 10 * (1 - 1.5f / 10), 0.01f);  // nearest face 1.5 m away
    EXPECT_NEAR(far.velocity().x, -10 * (1 - 5.5f / 10), 0.01f);
    EXPECT_FLOAT_EQ(outside.velocity().length(), 0);
}

TEST_F(StepTest, BadValuesAreRefusedWithALogLine) {
    Rigidbody& rb = dynamicBox("Crate", {0, 5, 0});
    rb.setMass(-1);
    EXPECT_GE(rb.mass(), Rigidbody::kMinMass);
    rb.addForce({std::nanf(""), 0, 0});
    rb.setVelocity({0, std::nanf(""), 0});
    EXPECT_TRUE(engine.log().contains("NaN"));
    step(5);
    EXPECT_TRUE(std::isfinite(rb.transform().position().y));
}

using LayerTest = PhysicsTestWorld;

TEST_F(LayerTest, IgnoredLayersPassThroughAndALayerChangeRefilters) {
    BoxCollider& ground = floor();
    ground.gameObject().setLayer(9);
    Rigidbody& ghost = dynamicBox("Ghost", {0, 2, 0});
    ghost.gameObject().setLayer(8);
    Rigidbody& solid = dynamicBox("Solid", {5, 2, 0});
    world.ignoreLayerCollision(8, 9);
    EXPECT_TRUE(world.getIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(world.getIgnoreLayerCollision(8, 8));
    step(50);
    EXPECT_LT(ghost.transform().position().y, -1);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);

    // Back above the floor and onto a layer that meets it: it lands.
    ghost.transform().setPosition({0, 2, 0});
    ghost.setVelocity(Vec3::zero());
    ghost.gameObject().setLayer(0);
    step(100);
    EXPECT_NEAR(ghost.transform().position().y, 0.5f, 0.03f);
    // Its layer ignored while it rests there: it drops through.
    world.ignoreLayerCollision(0, 9);
    step(50);
    EXPECT_LT(ghost.transform().position().y, -1);
    world.ignoreLayerCollision(40, 0);
    EXPECT_TRUE(engine.log().contains("layers are 0..31"));
}

TEST_F(LayerTest, ABodyRestingInsideAnAwakeBodyOfAnIgnoredLayerStillFallsAsleep) {
    // Bodies whose layers do not meet share no physics island, however they overlap: a shell
    // lying by the awake player must not be kept awake by him.
    floor();
    Rigidbody& resting = dynamicBox("Shell", {0, 0.2f, 0}, Vec3::one() * 0.2f);
    resting.setSleepDelay(0.1f);
    Rigidbody& awake = dynamicBox("Player", {0, 0.5f, 0});
    awake.gameObject().setLayer(8);
    awake.setUseGravity(false);
    world.ignoreLayerCollision(8, 0);
    step(60);
    awake.setAngularVelocity({0, 1, 0});  // turning on the spot: it never sleeps
    step(60);
    EXPECT_FALSE(awake.isSleeping());
    EXPECT_TRUE(resting.isSleeping());
    EXPECT_NEAR(resting.transform().position().y, 0.1f, 0.02f);
}

TEST_F(LayerTest, IgnoredColliderPairs) {
    BoxCollider& ground = floor();
    Rigidbody& ghost = dynamicBox("Ghost", {0, 2, 0});
    Rigidbody& solid = dynamicBox("Solid", {5, 2, 0});
    auto* ghostBox = ghost.gameObject().getComponent<BoxCollider>();
    world.ignoreCollision(*ghostBox, ground);
    EXPECT_TRUE(world.getIgnoreCollision(ground, *ghostBox));
    step(50);
    EXPECT_LT(ghost.transform().position().y, -1);
    EXPECT_NEAR(solid.transform().position().y, 0.5f, 0.03f);
    // The setting ends when a collider leaves the world.
    ghostBox->setEnabled(false);
    ghostBox->setEnabled(true);
    EXPECT_FALSE(world.getIgnoreCollision(ground, *ghostBox));
}

// A body's collider set to ignore the ground passes through it at once, whether the ground is
// a static collider or another body's, and again when set anew after it was switched off and on.
TEST_F(LayerTest, IgnoredPairsWithABodyPassThroughAtOnceAndAfterASwitchOff) {
    struct Case {
        const char* name;
        bool groundRides;  ///< the ground is a box on a kinematic body
    };
    for (const Case& k : {Case{"static ground", false}, Case{"riding ground", true}}) {
        SCOPED_TRACE(k.name);
        Engine e;
        auto& w = e.addSystem<PhysicsWorld>(e);
        e.log().setEcho(false);
        GameObject& groundObj = e.createObject("Ground");
        groundObj.transform().setPosition({0, -0.5f, 0});
        auto& ground = groundObj.addComponent<BoxCollider>();
        ground.setSize({20, 1, 20});
        if (k.groundRides) groundObj.addComponent<Rigidbody>().setIsKinematic(true);
        GameObject& g = e.createObject("Copy");
        g.transform().setPosition({0, 0.5f, 0});
        auto& rb = g.addComponent<Rigidbody>();
        auto& box = g.addComponent<BoxCollider>();
        box.setSize({0.2f, 0.2f, 0.2f});
        for (int i = 0; i < 40; ++i)
            e.frame(0.02f);
        EXPECT_NEAR(g.transform().position().y, 0.1f, 0.02f);  // resting on it
        w.ignoreCollision(box, ground);
        for (int i = 0; i < 20; ++i)
            e.frame(0.02f);
        EXPECT_LT(g.transform().position().y, -0.2f);  // woken, and falling through
        w.ignoreCollision(box, ground, false);
        g.setActive(false);
        g.transform().setPosition({0, 0.5f, 0});
        rb.setVelocity(Vec3::zero());
        g.setActive(true);
        w.ignoreCollision(box, ground);
        w.ignoreCollision(box, ground);  // asked again: nothing more
        for (int i = 0; i < 40; ++i)
            e.frame(0.02f);
        EXPECT_LT(g.transform().position().y, -0.2f);
        w.ignoreCollision(box, ground, false);
        g.transform().setPosition({0, 0.5f, 0});
        rb.setVelocity(Vec3::zero());
        for (int i = 0; i < 40; ++i)
            e.frame(0.02f);
        EXPECT_NEAR(g.transform().position().y, 0.1f, 0.02f);
    }
}

using TreeTest = PhysicsTestWorld;

TEST_F(TreeTest, StaticsMovedEveryOtherStepDoNotRebuildTheRestingTreeEveryStep) {
    floor();
    std::vector<BoxCollider*> parts;
    for (int i = 0; i < 300; ++i)
        parts.push_back(
            &box("Part", {float(i % 20) * 2, 1, float(i / 20) * 2}, {0.2f, 0.2f, 0.2f}));
    step(10);
    const int64_t settled = world.timings().restingTreeRebuilds;
    EXPECT_GE(settled, 1) << "a tree grown by new statics is rebuilt";
    // Animated body parts: moved in one step of each frame, still in the other.
    constexpr int kSteps = 240;
    for (int s = 0; s < kSteps; ++s) {
        if (s % 2 == 0)
            for (BoxCollider* p : parts)
                p->transform().setPosition(p->transform().position() +
                                           Vec3{0, s % 4 == 0 ? 0.1f : -0.1f, 0});
        step();
    }
    // Rebuilt at every other step, the tree would cost more than the moves themselves.
    EXPECT_LT(world.timings().restingTreeRebuilds - settled, kSteps / 10);
    // Queries still find what moved.
    const auto hit = world.raycast({0, 5, 0}, Vec3::down(), 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->gameObject->name(), "Part");
}

// Two broadphases fed the same moves, one re-placing unmoved proxies through Bullet's
// setAabb, the other through keepMoving: everything Bullet keeps must stay alike (which
// stage each proxy is in and the order of the stage lists, which decides the order proxies
// come to rest in, the trees' boxes, the pairs).
struct TwinBroadphase {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase bp;
    std::vector<btDbvtProxy*> proxies;

    static btVector3 low(int i) { return btVector3(float(i % 4) * 1.5f, 0, float(i / 4) * 1.5f); }
    explicit TwinBroadphase(int count) {
        for (int i = 0; i < count; ++i)
            proxies.push_back(static_cast<btDbvtProxy*>(bp.createProxy(
                low(i), low(i) + btVector3(2, 2, 2), BOX_SHAPE_PROXYTYPE, nullptr,
                btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter, &dispatcher)));
    }
    ~TwinBroadphase() {
        for (btDbvtProxy* p : proxies)
            bp.destroyProxy(p, &dispatcher);
    }
    TwinBroadphase(const TwinBroadphase&) = delete;
    TwinBroadphase& operator=(const TwinBroadphase&) = delete;
    void step() { bp.calculateOverlappingPairs(&dispatcher); }
    void moveAway(int i, float by) {
        btDbvtProxy* p = proxies[size_t(i)];
        bp.setAabb(p, p->m_aabbMin + btVector3(by, 0, 0), p->m_aabbMax + btVector3(by, 0, 0),
                   &dispatcher);
    }
    int index(const btDbvtProxy* p) const {
        return int(std::find(proxies.begin(), proxies.end(), p) - proxies.begin());
    }
    /// Stage lists front to back, each proxy's stage and boxes, the pairs and counters.
    std::vector<float> state() const {
        std::vector<float> out;
        for (const btDbvtProxy* root : bp.m_stageRoots) {
            for (const btDbvtProxy* p = root; p; p = p->links[1])
                out.push_back(float(index(p)));
            out.push_back(-1);
        }
        for (const btDbvtProxy* p : proxies) {
            out.push_back(float(p->stage));
            for (const btVector3& v :
                 {p->m_aabbMin, p->m_aabbMax, p->leaf->volume.Mins(), p->leaf->volume.Maxs()})
                out.insert(out.end(), {v.x(), v.y(), v.z()});
        }
        const btBroadphasePairArray& pairs =
            const_cast<btDbvtBroadphase&>(bp).getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out.insert(out.end(), {float(index(static_cast<btDbvtProxy*>(pairs[i].m_pProxy0))),
                                   float(index(static_cast<btDbvtProxy*>(pairs[i].m_pProxy1)))});
        out.insert(out.end(), {float(bp.m_updates_call), float(bp.m_updates_done),
                               float(bp.m_sets[0].m_leaves), float(bp.m_sets[1].m_leaves)});
        return out;
    }
};

TEST(BroadphaseTest, KeepingAProxyMovingMatchesSettingItsOwnBoxAgain) {
    constexpr int kProxies = 9;
    TwinBroadphase viaBullet(kProxies), viaKeep(kProxies);
    // Per step, the proxies re-placed unmoved (by index, so at the heads, middles and tails
    // of their lists, in the current stage, the last one and the resting set; one twice, as
    // a kinematic body is placed by the sync and again by the step) and one that leaves its
    // box, so that the lists also change under them.
    struct Step {
        std::vector<int> unmoved;
        int moved;
    };
    const Step steps[] = {{{}, -1},
                          {{}, -1},
                          {{}, -1},  // all come to rest
                          {{0, 4, 8}, 2},
                          {{0, 4, 8}, -1},
                          {{8, 4, 0}, 5},  // back from rest, then kept moving
                          {{2, 5}, 3},
                          {{1, 2, 3, 5, 2}, 1},
                          {{}, -1},
                          {{3}, -1},
                          {{7, 6, 5, 4, 3, 2, 1, 0}, 8},
                          {{0}, -1},
                          {{}, -1}};
    for (size_t s = 0; s < std::size(steps); ++s) {
        SCOPED_TRACE("step " + std::to_string(s));
        for (TwinBroadphase* twin : {&viaBullet, &viaKeep})
            if (steps[s].moved >= 0) twin->moveAway(steps[s].moved, s % 2 ? 3.0f : -3.0f);
        for (int i : steps[s].unmoved) {
            btDbvtProxy* p = viaBullet.proxies[size_t(i)];
            const btVector3 lo = p->m_aabbMin, hi = p->m_aabbMax;
            viaBullet.bp.setAabb(p, lo, hi, &viaBullet.dispatcher);
            keepMoving(viaKeep.bp, viaKeep.proxies[size_t(i)], &viaKeep.dispatcher);
            ASSERT_EQ(viaBullet.state(), viaKeep.state()) << "after re-placing " << i;
        }
        viaBullet.step();
        viaKeep.step();
        ASSERT_EQ(viaBullet.state(), viaKeep.state()) << "after the step";
    }
}

using BodyTest = PhysicsTestWorld;

// Colliders on a body's children join its shape; the centre of mass is their middle.
TEST_F(BodyTest, ChildCollidersMakeOneCompoundBody) {
    floor();
    GameObject& root = object("Dumbbell", {0, 3, 0});
    for (float x : {-1.0f, 1.0f})
        object("End", {x, 3, 0}, &root).addComponent<BoxCollider>();
    auto& rb = root.addComponent<Rigidbody>();
    EXPECT_EQ(rb.colliders().size(), 2u);
    EXPECT_NEAR(rb.centerOfMass().length(), 0, 1e-4f);
    step(150);
    // Rests flat on both ends.
    EXPECT_NEAR(root.transform().position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Quat::angle(root.transform().rotation(), Quat::identity()), 0, 1);
    for (Collider* c : rb.colliders())
        EXPECT_EQ(c->attachedRigidbody(), &rb);
}

// A body's shape is rebuilt as its colliders change (resized, one added on a child, that one
// destroyed): each edit leaves it resting on what it has at that moment, and a ray names the
// collider it meets.
TEST_F(BodyTest, ABodyRebuildsItsShapeAsItsCollidersChange) {
    struct Edit {
        const char* name;
        std::function<void(GameObject& root)> apply;
        float restY;      ///< the root's resting height on the floor
        const char* hit;  ///< what a ray from above meets first
        float top;        ///< at this height
    };
    GameObject* hat = nullptr;
    auto resize = [](const Vec3& size) {
        return [size](GameObject& root) { root.getComponent<BoxCollider>()->setSize(size); };
    };
    const Edit edits[] = {
        {"Sole", [](GameObject&) {}, 0.5f, "Crate", 1},
        {"Resized", resize({1, 2, 1}), 1, "Crate", 2},
        {"HatAdded",
         [&](GameObject& root) {
             hat = &object("Hat", root.transform().position() + Vec3{0, 1.5f, 0}, &root);
             hat->addComponent<BoxCollider>().setSize({0.8f, 1, 0.8f});
         },
         1, "Hat", 3},
        {"HatRemoved", [&](GameObject&) { engine.destroy(*hat); }, 1, "Crate", 2},
        {"Shrunk", resize({1, 1, 1}), 0.5f, "Crate", 1},
    };
    floor();
    Rigidbody& rb = dynamicBox("Crate", {0, 0.6f, 0});
    for (const Edit& e : edits) {
        e.apply(rb.gameObject());
        rb.wakeUp();
        step(100);
        EXPECT_NEAR(rb.transform().position().y, e.restY, 0.03f) << e.name;
        EXPECT_NEAR(Quat::angle(rb.transform().rotation(), Quat::identity()), 0, 1) << e.name;
        const auto hit = world.raycast({0.2f, 5, 0.2f}, Vec3::down(), 10);
        ASSERT_TRUE(hit) << e.name;
        EXPECT_EQ(hit->collider->gameObject().name(), e.hit) << e.name;
        EXPECT_NEAR(hit->point.y, e.top, 0.03f) << e.name;
    }
}

TEST_F(BodyTest, DisablingTheBodyLeavesItsCollidersStatic) {
    Rigidbody& rb = dynamicBox("Crate", {0, 5, 0});
    auto* col = rb.gameObject().getComponent<BoxCollider>();
    step(5);
    rb.setEnabled(false);
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    const float y = rb.transform().position().y;
    step(10);
    EXPECT_FLOAT_EQ(rb.transform().position().y, y);
    EXPECT_TRUE(world.raycast({0, 10, 0}, Vec3::down()));
    rb.setEnabled(true);
    step(5);
    EXPECT_LT(rb.transform().position().y, y);
    EXPECT_EQ(col->attachedRigidbody(), &rb);
}

TEST_F(BodyTest, ACloneSimulatesOnItsOwn) {
    floor();
    GameObject& original = object("Crate", {0, 3, 0});
    original.addComponent<BoxCollider>().setSize({1, 1, 1});
    object("Lid", {0, 3.6f, 0}, &original).addComponent<SphereCollider>().setRadius(0.2f);
    auto& rb = original.addComponent<Rigidbody>();
    rb.setMass(7);
    rb.setDrag(0.5f);
    step(100);
    ASSERT_EQ(world.colliderCount(), 3u);

    GameObject& copy = engine.instantiate(original, Vec3(10, 3, 0), Quat::identity());
    auto* crb = copy.getComponent<Rigidbody>();
    ASSERT_NE(crb, nullptr);
    EXPECT_FLOAT_EQ(crb->mass(), 7);
    EXPECT_FLOAT_EQ(crb->drag(), 0.5f);
    EXPECT_EQ(world.colliderCount(), 5u);
    EXPECT_EQ(world.bodyCount(), 2u);
    EXPECT_EQ(crb->colliders().size(), 2u);
    const Vec3 restingOriginal = original.transform().position();
    step(100);  // the copy falls and lands; the original stays put
    EXPECT_NEAR(copy.transform().position().x, 10, 0.01f);
    EXPECT_NEAR(copy.transform().position().y, restingOriginal.y, 0.03f);
    EXPECT_NEAR((original.transform().position() - restingOriginal).length(), 0, 0.01f);
    crb->addForce({0, 0, 5}, ForceMode::VelocityChange);
    step(5);
    EXPECT_GT(copy.transform().position().z, 0.2f);
    EXPECT_NEAR(original.transform().position().z, 0, 0.01f);
    engine.destroy(copy);
    step();
    EXPECT_EQ(world.colliderCount(), 3u);
    EXPECT_EQ(world.bodyCount(), 1u);
}

TEST_F(BodyTest, FrozenAxesAndSleep) {
    floor();
    Rigidbody& rb = dynamicBox("Crate", {0, 3, 0});
    rb.setConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotation);
    rb.addForceAtPosition({100, 0, 0}, {0, 3.5f, 0}, ForceMode::Impulse);
    step(200);
    EXPECT_NEAR(rb.transform().position().x, 0, 1e-3f);
    EXPECT_NEAR(Quat::angle(rb.transform().rotation(), Quat::identity()), 0, 0.1f);
    EXPECT_TRUE(rb.isSleeping());
    rb.wakeUp();
    EXPECT_FALSE(rb.isSleeping());
}

TEST_F(BodyTest, ABodyWithAShortSleepDelayFallsAsleepSoonAfterComingToRest) {
    floor();
    Rigidbody& quick = dynamicBox("Case", {0, 0.6f, 0}, Vec3::one() * 0.2f);
    Rigidbody& usual = dynamicBox("Crate", {3, 0.6f, 0}, Vec3::one() * 0.2f);
    quick.setSleepDelay(0.1f);
    int steps = 0;
    while (!quick.isSleeping() && steps < 500) {
        step();
        ++steps;
    }
    ASSERT_TRUE(quick.isSleeping());
    EXPECT_FALSE(usual.isSleeping());  // both came to rest together
    EXPECT_NEAR(quick.transform().position().y, 0.1f, 0.02f);
    int more = 0;
    while (!usual.isSleeping() && more < 500) {
        step();
        ++more;
    }
    EXPECT_TRUE(usual.isSleeping());
    EXPECT_GT(float(more) * kStep, Rigidbody::kMaxSleepDelay - 0.3f);
}

// Raised sleep speeds let a body that spins where it lies fall asleep, and still keep one in
// flight awake: thrown up, it passes its top slower than them, but not for the whole delay.
TEST_F(BodyTest, RaisedSleepSpeedsPutABodySpinningWhereItLiesToSleepButNoneInFlight) {
    struct Case {
        const char* name;
        Vec3 spin, throwUp;
        bool raised, sleeps;
    };
    const Case cases[] = {
        {"SpinningUsual", {0, 5, 0}, {}, false, false},
        {"SpinningRaised", {0, 5, 0}, {}, true, true},
        {"ThrownUpRaised", {}, {0, 3, 0}, true, true},
    };
    // Without friction nothing stops the spin.
    PhysicsMaterial slick;
    slick.friction = 0;
    slick.frictionCombine = PhysicsMaterial::Combine::Minimum;
    floor().setMaterial(slick);
    float x = 0;
    for (const Case& c : cases) {
        Rigidbody& rb = dynamicBox(c.name, {x += 3, 0.05f, 0}, {0.2f, 0.1f, 0.2f});
        rb.gameObject().getComponent<BoxCollider>()->setMaterial(slick);
        rb.setSleepDelay(0.25f);
        if (c.raised) rb.setSleepSpeeds(0.1f, 20);
        rb.setAngularDrag(0);
        step(30);  // settled on the floor
        rb.setAngularVelocity(c.spin);
        rb.setVelocity(c.throwUp);
        bool asleepInFlight = false;
        for (int i = 0; i < 100; ++i) {
            step();
            asleepInFlight |= rb.isSleeping() && rb.transform().position().y > 0.1f;
        }
        EXPECT_EQ(rb.isSleeping(), c.sleeps) << c.name;
        EXPECT_FALSE(asleepInFlight) << c.name;
        EXPECT_NEAR(rb.transform().position().y, 0.05f, 0.02f) << c.name;
    }
    Rigidbody& rb = dynamicBox("Clamped", {20, 1, 0});
    rb.setSleepSpeeds(-1, 500);
    EXPECT_EQ(rb.sleepLinearSpeed(), 0);
    EXPECT_EQ(rb.sleepAngularSpeed(), Rigidbody::kMaxSleepAngularSpeed);
    rb.setSleepSpeeds(NAN, NAN);
    EXPECT_EQ(rb.sleepLinearSpeed(), Rigidbody::kSleepLinearSpeed);
    EXPECT_EQ(rb.sleepAngularSpeed(), Rigidbody::kSleepAngularSpeed);
}

TEST_F(BodyTest, SleepDelaysOutsideTheirRangeAreClamped) {
    Rigidbody& rb = dynamicBox("Crate", {0, 1, 0});
    EXPECT_EQ(rb.sleepDelay(), Rigidbody::kMaxSleepDelay);
    const std::pair<float, float> cases[] = {
        {0.3f, 0.3f}, {-1, 0}, {5, Rigidbody::kMaxSleepDelay}, {NAN, Rigidbody::kMaxSleepDelay}};
    for (auto [set, expected] : cases) {
        rb.setSleepDelay(set);
        EXPECT_EQ(rb.sleepDelay(), expected) << set;
    }
}

// A mesh on a body rides along as its own object: it moves with the body and rays find it.
TEST_F(BodyTest, MeshCollidersRideOnTheirBody) {
    GameObject& platform = object("Platform", {0, 0, 0});
    auto& mesh = object("Deck", {0, 0, 0}, &platform).addComponent<MeshCollider>();
    mesh.setMesh({{-1, 0, -1}, {-1, 0, 1}, {1, 0, 1}, {1, 0, -1}}, {0, 1, 2, 0, 2, 3});
    auto& rb = platform.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    EXPECT_EQ(mesh.attachedRigidbody(), &rb);
    EXPECT_TRUE(rb.colliders().empty());
    ASSERT_EQ(rb.riders().size(), 1u);
    rb.movePosition({10, 2, 0});
    step();
    EXPECT_NEAR(platform.transform().position().x, 10, 1e-4f);
    auto hit = world.raycast({10, 5, 0}, Vec3::down());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &mesh);
    EXPECT_EQ(hit->rigidbody, &rb);
    EXPECT_NEAR(hit->distance, 3, 1e-3f);
}

TEST_F(StepTest, DebugLinesOnlyWhenAskedFor) {
    floor();
    dynamicBox("Crate", {0, 2, 0});
    std::vector<DebugLine> lines;
    world.debugLines(lines);
    EXPECT_TRUE(lines.empty());
    world.setDebugDraw(true);
    world.debugLines(lines);
    EXPECT_EQ(lines.size(), 2u * 18u);  // two boxes: 12 edges and 6 face diagonals each
    for (const DebugLine& l : lines)
        EXPECT_LT((l.b - l.a).length(), 150);
}

TEST_F(StepTest, TimingsCoverEveryStep) {
    dynamicBox("Crate", {0, 2, 0});
    step(3);
    EXPECT_EQ(world.timings().steps, 3);
    EXPECT_GE(world.timings().stepMs, 0);
    EXPECT_GE(world.timings().contactsMs, 0);
}

// A collider given a new parent rides on the body above it from its next move on, and is
// static again once back at the top, however long it stood still before.
TEST_F(StepTest, AReparentedColliderRidesOnTheBodyAboveIt) {
    Rigidbody& crate = dynamicBox("Crate", {0, 5, 0});
    crate.setUseGravity(false);
    BoxCollider& part = box("Part", {3, 5, 0}, {0.2f, 0.2f, 0.2f});
    step(3);
    ASSERT_EQ(part.attachedRigidbody(), nullptr);
    part.gameObject().setParent(&crate.gameObject());
    part.transform().setLocalPosition({1, 0, 0});
    step();
    EXPECT_EQ(part.attachedRigidbody(), &crate);
    part.gameObject().setParent(nullptr);
    part.transform().setPosition({3, 5, 0});
    step();
    EXPECT_EQ(part.attachedRigidbody(), nullptr);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

/// Counts a trigger's enters and exits.
class TouchCount : public Behaviour<TouchCount> {
public:
    int enters = 0, exits = 0;
    void onTriggerEnter(Collider&) override { ++enters; }
    void onTriggerExit(Collider&) override { ++exits; }
};

struct LooseMove {
    const char* name;
    Vec3 direction;  ///< of the part's way through the zone (unit length)
    float move;      ///< m a step
    bool turnBack;   ///< goes back the way it came from the zone's middle
};

// A solid collider that code moves (an animated body part) through a trigger on a kinematic
// body, in every direction and at speeds below and above its box's margin: its box, which
// reaches ahead along its way, never lets it miss the trigger nor touch it from afar.
class LooseBoxTest : public PhysicsTestWorld, public ::testing::WithParamInterface<LooseMove> {};

TEST_P(LooseBoxTest, AMovedPartTouchesATriggerExactlyWhileTheirShapesMeet) {
    const LooseMove& m = GetParam();
    BoxCollider& zone = box("Zone", Vec3::zero(), {2, 2, 2});
    zone.setIsTrigger(true);
    zone.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
    auto& touches = zone.gameObject().addComponent<TouchCount>();
    constexpr float kHalf = 0.1f, kStart = 3, kEps = 1e-4f;
    BoxCollider& part = box("Part", m.direction * -kStart, Vec3::one() * (2 * kHalf));
    const float reach = 1 + kHalf;  // the boxes' faces meet where every |axis| <= this
    float along = -kStart;
    bool back = false;
    for (int i = 0; i < 400 && along <= kStart; ++i) {
        if (m.turnBack && !back && along >= 0) back = true;
        if (back && along < -kStart) break;
        along += back ? -m.move : m.move;
        const Vec3 p = m.direction * along;
        part.transform().setPosition(p);
        step();
        float gap2 = 0, depth = mathf::kInfinity;
        for (float a : {p.x, p.y, p.z}) {
            const float out = std::fabs(a) - reach;
            if (out > 0) gap2 += out * out;
            depth = std::min(depth, -out);
        }
        const bool touching = touches.enters > touches.exits;
        if (std::sqrt(gap2) > PhysicsWorld::kContactSlop + kEps) {
            ASSERT_FALSE(touching) << "apart at " << along;
        }
        if (depth > 1e-3f) {
            ASSERT_TRUE(touching) << "inside at " << along;
        }
    }
    EXPECT_EQ(touches.enters, 1);
    EXPECT_EQ(touches.exits, 1);
}

const float kDiagonal = 1 / std::sqrt(3.0f);

INSTANTIATE_TEST_SUITE_P(
    Moves, LooseBoxTest,
    ::testing::Values(LooseMove{"AlongX", {1, 0, 0}, 0.03f, false},
                      LooseMove{"BackAlongX", {-1, 0, 0}, 0.03f, false},
                      LooseMove{"DownY", {0, -1, 0}, 0.05f, false},
                      LooseMove{"AlongZFast", {0, 0, 1}, 0.35f, false},
                      LooseMove{"Diagonal", {kDiagonal, kDiagonal, -kDiagonal}, 0.04f, false},
                      LooseMove{"TurnsBackInside", {1, 0, 0}, 0.07f, true},
                      LooseMove{
                          "DiagonalTurnsBack", {-kDiagonal, kDiagonal, kDiagonal}, 0.12f, true}),
    [](const ::testing::TestParamInfo<LooseMove>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace engine
