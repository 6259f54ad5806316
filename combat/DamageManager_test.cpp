// The sniper rig's damage: the bar and hit points under enemy shots, the death once however
// often the rig is hit after it, the dead body taking the rig's pose part by part, and the
// enemy bullet's one ray, also when it is at rest.
#include "combat/DamageManager.h"

#include <gtest/gtest.h>

#include "combat/EnemyBullet.h"
#include "content/testing/GameTest.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Slider.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

/// The rig with its health bar at 100, the level end (whose losses hide a probe object) and a
/// dead body whose parts are named as the rig's.
class RigDamageTest : public content::testing::GameTest {
protected:
    engine::GameObject *rig = nullptr, *probe = nullptr, *hidden = nullptr, *fx = nullptr;
    engine::GameObject* deadTemplate = nullptr;
    DamageManager* dm = nullptr;
    engine::Slider* bar = nullptr;
    int losses = 0;

    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            auto& end = s.create("End").addComponent<GameOverAndCompleteHandler>();
            probe = &s.create("HUD piece");
            end.ObjectsWhichYouWantTo_Disable = {probe};
            rig = &s.create("Sniper");
            rig->transform().setPosition({3, 0, 4});
            rig->addComponent<engine::BoxCollider>();
            dm = &rig->addComponent<DamageManager>();
            engine::GameObject& barObj = s.create("HealthBar");
            bar = &barObj.addComponent<engine::Slider>();
            // The maximum comes first so that 100 lies within the bar's range when it is set.
            bar->maxValue = 100;
            bar->setValue(100);
            dm->HealthBar = &barObj;
            hidden = &s.create("Shown until death");
            dm->DeactiveObj = {hidden};
            // Offset and tilted, unlike the arm in the template, so the pose test can pass only if
            // the pose was really copied.
            engine::GameObject& arm = s.create("Arm", rig);
            arm.transform().setLocalPosition({0.5f, 1.2f, 0});
            arm.transform().setLocalEulerAngles({0, 0, 30});
            // Sits directly under the arm because copyPose looks for effects among a matched
            // part's own children.
            fx = &s.create(std::string(DamageManager::kFxName), &arm);
            deadTemplate = &s.createTemplate("Dead Sniper");
            engine::GameObject& deadArm = s.create("Arm", deadTemplate);
            deadArm.addComponent<engine::Rigidbody>();
            // Has no partner on the rig, which exercises the skipped branch of copyPose. It also
            // gives the body two children where the rig has one, and the pose test finds the body
            // by that.
            s.create("Other", deadTemplate);
            dm->deadbody = {deadTemplate};
        }));
        // Lets the components start before a test deals damage.
        frames(1);
    }
    // Counts a loss by the hidden probe, then shows the probe again; otherwise the next call would
    // count the same loss twice.
    void count() {
        if (!probe->activeSelf()) {
            ++losses;
            probe->setActive(true);
        }
    }
};

// Three shots of 3 take 9 from both the hit points and the bar, which are lowered separately and
// must agree.
TEST_F(RigDamageTest, EnemyShotsLowerTheBarAndTheHitPoints) {
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(dm->ApplyDamage(3));
    EXPECT_EQ(dm->hp, 91);
    EXPECT_FLOAT_EQ(bar->value(), 91);
    EXPECT_FALSE(dm->died());
}

// 33 shots of 3 take 99 and leave 1, which is still alive; the next goes to -2. Hit points are not
// held at 0, so the exact -2 also shows that later hits subtract nothing.
TEST_F(RigDamageTest, TheThirtyFourthShotKillsOnceAndLosesTheLevelOnce) {
    for (int i = 0; i < 33; ++i)
        EXPECT_FALSE(dm->ApplyDamage(3));
    EXPECT_EQ(dm->hp, 1);
    EXPECT_TRUE(dm->ApplyDamage(3));
    EXPECT_EQ(dm->hp, -2);
    EXPECT_TRUE(dm->died());
    EXPECT_FALSE(hidden->activeSelf());
    // Collects the loss from the death itself, so the later count can only add one caused by the
    // hits in between.
    count();
    EXPECT_TRUE(dm->ApplyDamage(3)) << "a dead rig reports dead";
    // The other overload reaches its dead check through takeHit, so both paths are tried on a dead
    // rig.
    EXPECT_TRUE(dm->ApplyDamage(5, {}, nullptr, 10, 1));
    EXPECT_EQ(dm->hp, -2) << "and takes no more";
    count();
    EXPECT_EQ(losses, 1);
    // Just longer than the 0.5 s removal delay.
    seconds(0.6f);
    EXPECT_FALSE(engine.find("Sniper")) << "the rig is gone 0.5 s after its death";
}

TEST_F(RigDamageTest, TheDeadBodyTakesTheRigsPosePartByPart) {
    // Makes a single hit of 10 fatal, so the body is created inside the call and gets this hit's
    // push.
    dm->hp = 5;
    engine::GameObject& arm = *rig->child(0);
    EXPECT_TRUE(dm->ApplyDamage(10, {0, 0, 8}, &arm, 25, 3));
    EXPECT_EQ(dm->deadsuffix, 3);
    EXPECT_FLOAT_EQ(dm->distancedamage, 25);
    engine::GameObject* body = nullptr;
    const engine::Scene& scene = *engine.activeScene();
    for (size_t i = 0; i < scene.rootCount(); ++i)
        if (engine::GameObject* g = scene.root(i); g->name() != "Sniper" && g->childCount() == 2)
            body = g;
    ASSERT_TRUE(body);
    EXPECT_EQ(body->transform().position(), rig->transform().position());
    engine::GameObject& deadArm = *body->child(0);
    // A tolerance is needed because the arm's world position is worked out through its parent,
    // with rounding.
    EXPECT_NEAR(engine::Vec3::distance(deadArm.transform().position(), arm.transform().position()),
                0, 1e-5f);
    EXPECT_EQ(fx->parent(), &deadArm) << "the part's effects stay on the body";
    // The impulse shows as velocity only once physics has stepped. Gravity does not act along z,
    // so movement there comes from the hit.
    frames(2);
    EXPECT_GT(deadArm.getComponent<engine::Rigidbody>()->velocity().z, 0)
        << "the part hit last is pushed along the hit";
}

// Had the amount gone through, both values would have been raised towards 120; the answer is false
// because the rig is alive.
TEST_F(RigDamageTest, NegativeDamageIsRefused) {
    EXPECT_FALSE(dm->ApplyDamage(-20));
    EXPECT_EQ(dm->hp, 100);
    EXPECT_FLOAT_EQ(bar->value(), 100);
}

/// The enemy bullet's ray: along its velocity, along its forward axis when it is at rest or
/// has no body.
TEST_F(RigDamageTest, TheEnemyBulletStrikesAlongItsFlightOrItsForwardAxis) {
    struct Row {
        const char* name;
        bool body;
        engine::Vec3 velocity;
        engine::Vec3 forward;
        int hp;
    } const rows[] = {
        {"flying at the rig", true, {0, 0, 50}, {1, 0, 0}, 90},
        {"flying past it", true, {50, 0, 0}, {0, 0, 1}, 80},  // the last row hit, not this one
        {"at rest, facing it", true, {}, {0, 0, 1}, 70},
        {"without a body", false, {}, {0, 0, 1}, 60},
    };
    dm->hp = 100;
    // A running total, since the rows strike the same rig one after another.
    int expected = 100;
    for (const Row& r : rows) {
        engine::GameObject& b = engine.createObject(r.name);
        // On the rig's own x and 14 units short of it in z, so a ray along +z meets the rig and
        // one along +x leaves it aside.
        b.transform().setPosition({3, 0.2f, -10});
        b.transform().setRotation(engine::Quat::lookRotation(r.forward));
        if (r.body) {
            auto& rb = b.addComponent<engine::Rigidbody>();
            // Without gravity the velocity keeps the exact direction the row gives.
            rb.setUseGravity(false);
            rb.setVelocity(r.velocity);
        }
        b.addComponent<EnemyBullet>();
        frames(1);
        // The first two rows face one way and fly another, which shows that velocity wins over the
        // forward axis while the bullet moves. A zero velocity counts as a hit because those rows
        // face the rig.
        const bool hits = r.velocity.z > 0 || r.velocity == engine::Vec3{};
        if (hits) expected -= EnemyBullet::kDamage;
        EXPECT_EQ(dm->hp, expected) << r.name;
    }
}

}  // namespace
}  // namespace game
