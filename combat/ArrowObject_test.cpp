// Arrows: the flight that sticks into what the forward test meets (damage by layer, the
// pickup switched on), the holder on a moving body, the drop when the crate it is in breaks,
// the way back to the pool after the wait, and the player's capsule it never sticks into.
#include "combat/ArrowObject.h"

#include <gtest/gtest.h>

#include "combat/AmmoPickup.h"
#include "combat/PropsTestWorld.h"
#include "combat/YoltObjectPool.h"

namespace game {
namespace {

using testing::PropsTest;

// Sets up a pool whose entry 1 is filled from an arrow template, and launches arrows with the
// calls and field writes a weapon has to make.
class ArrowFlightTest : public PropsTest {
protected:
    YoltObjectPool* pool = nullptr;

    /// The yard with a pool of arrows (entry 1) and what `build` adds.
    void arrows(const std::function<void()>& build) {
        yard([&] {
            engine::GameObject& p = make("Pool");
            p.transform().setPosition({0, -50, 0});
            pool = &p.addComponent<YoltObjectPool>();
            // Entry 0 stays unused, since an objectPoolIndex of 0 means an arrow that was placed
            // and not pooled.
            pool->objRegistry.resize(2);
            pool->objRegistry[1].templateObj = &arrowTemplate();
            pool->objRegistry[1].poolSize = 4;
            build();
        });
    }
    /// An arrow from the pool at `from`, flying along +Z at 30 m/s, as the bow launches it.
    ArrowObject& shoot(const engine::Vec3& from) {
        engine::GameObject* g = pool->SpawnPooledObj(1, from, engine::Quat::identity());
        auto* a = g->getComponent<ArrowObject>();
        // Comes before the speed, because it makes the body non-kinematic again and clears the old
        // hit. The draw factor of 1 set below gives a forward test of 1.6 units.
        a->InitializeProjectile();
        a->damageAddAmt = 20;
        a->velFactor = 1;
        a->objectPoolIndex = 1;
        g->getComponent<engine::Rigidbody>()->setVelocity({0, 0, 30});
        return *a;
    }

private:
    // The wait is cut from 30 s to 2 s so that a test can run past it. The pickup names the same
    // pool entry as the arrow, so both would return it to one place.
    engine::GameObject& arrowTemplate() {
        engine::GameObject& t = templateObject("Arrow");
        t.addComponent<engine::Rigidbody>().setMass(0.05f);
        t.addComponent<engine::BoxCollider>().setSize({0.02f, 0.02f, 0.7f});
        t.addComponent<ArrowObject>().waitDuration = 2;
        t.addComponent<AmmoPickup>().objectPoolIndex = 1;
        make("Mesh", &t).addComponent<engine::MeshRenderer>(engine::PrimitiveType::Cylinder);
        return t;
    }
};

TEST_F(ArrowFlightTest, AnArrowSticksIntoACrateAndDamagesIt) {
    BreakableObject* c = nullptr;
    arrows([&] { c = &crate("Crate", 0, 4); });
    ArrowObject& a = shoot({0, 0.5f, 0});
    ASSERT_TRUE(until([&] { return a.hit; }, 1));
    // The base damage of 50 and the 20 added in shoot make 70, which leaves 80.
    EXPECT_FLOAT_EQ(c->hitPoints, 150 - 70);
    EXPECT_TRUE(a.getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_EQ(a.gameObject().tag(), tag::kUsable);
    EXPECT_TRUE(a.getComponent<AmmoPickup>()->enabled()) << "it can be collected";
    // The crate's centre is at z 4 and its near face at z 3.5.
    EXPECT_NEAR(a.transform().position().z, 3.5f, 0.05f) << "on the crate's face";
    EXPECT_FLOAT_EQ(a.getComponent<engine::BoxCollider>()->size().x, 0.04f);
    const engine::Vec3 stuck = a.transform().position();
    // One second lies within the 2 s wait; the further 1.2 s make 2.2 and pass it.
    seconds(1);
    EXPECT_EQ(a.transform().position(), stuck);
    seconds(1.2f);
    EXPECT_FALSE(a.gameObject().activeSelf()) << "back in the pool after its wait";
    EXPECT_EQ(a.gameObject().parent(), &pool->gameObject());
}

TEST_F(ArrowFlightTest, ArrowsDropFromACrateThatBreaks) {
    BreakableObject *still = nullptr, *loose = nullptr;
    arrows([&] {
        still = &crate("Still", 0, 4);
        loose = &crate("Loose", 3, 4);
        // The body added here makes the second arrow ride on a holder, while the first sticks
        // without one.
        loose->gameObject().addComponent<engine::Rigidbody>().setMass(50);
    });
    ArrowObject& a = shoot({0, 0.5f, 0});
    ArrowObject& b = shoot({3, 0.5f, 0});
    ASSERT_TRUE(until([&] { return a.hit && b.hit; }, 1));
    ASSERT_NE(b.emptyObject.get(), nullptr) << "a moving body carries it on a holder";
    EXPECT_EQ(b.gameObject().parent(), b.emptyObject.get());
    // 500 is more than the 80 points the arrows left, so both crates break. The 0.2 s that follow
    // cover the 0.1 s interval of the broken crate's watch.
    still->ApplyDamage(500);
    loose->ApplyDamage(500);
    seconds(0.2f);
    for (ArrowObject* arrow : {&a, &b}) {
        EXPECT_TRUE(arrow->falling);
        EXPECT_FALSE(arrow->getComponent<engine::Rigidbody>()->isKinematic());
        EXPECT_FALSE(arrow->getComponent<engine::BoxCollider>()->isTrigger());
        EXPECT_EQ(arrow->gameObject().tag(), tag::kUsable);
    }
    // Let go, the arrow hangs on neither the holder nor the pool, so the removal of the crate
    // cannot take it along.
    EXPECT_EQ(b.gameObject().parent(), nullptr);
}

// The arrow takes 70 of the 100 hit points. Its place is measured from the NPC's root and has to
// be kDeepInBody, 0.15 units, and not the surface where the ray ended.
TEST_F(ArrowFlightTest, AnArrowDamagesANpcWhoseAiRunsAndSitsInThePart) {
    Npc n;
    arrows([&] { n = npc(0, 4, 0); });
    ArrowObject& a = shoot({0, 1, 0});
    ASSERT_TRUE(until([&] { return a.hit; }, 1));
    EXPECT_FLOAT_EQ(n.damage->hitPoints, 100 - 70);
    EXPECT_NEAR((a.transform().position() - n.root->transform().position()).length(),
                ArrowObject::kDeepInBody, 1e-3f);
}

// The capsule stands at z 2, in the way of the crate at z 5. An arrow stuck in it would have the
// capsule in hitCol, so the name shows that the flight went on.
TEST_F(ArrowFlightTest, AnArrowPassesThroughThePlayersCapsule) {
    arrows([&] {
        block("Player Capsule", 0, 2, layer::kPlayer);
        crate("Crate", 0, 5);
    });
    ArrowObject& a = shoot({0, 0.5f, 0});
    ASSERT_TRUE(until([&] { return a.hit; }, 1));
    EXPECT_EQ(a.hitCol->gameObject().name(), "Crate");
}

}  // namespace
}  // namespace game
