// Breakables and hanging props: a crate breaks once at no hit points (its particles burst, it
// turns unseen and passes shots, it is removed when the particles are gone; without particles
// it stays), what is stuck in it is let go, and a hanging prop falls when hit or touched.
#include "combat/BreakableObject.h"

#include <gtest/gtest.h>

#include "combat/FadeOutDecals.h"
#include "combat/PropsTestWorld.h"
#include "combat/StuckObjects.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderable.h"

namespace game {
namespace {

using testing::PropsTest;

// One crate has particles and one has none, so both ends are seen in one run. A hit of 100 must
// leave the crate whole and 60 more must break it, so the test needs hit points above 100 and no
// more than 160.
TEST_F(PropsTest, ACrateBreaksOnceAndGoesWhenItsParticlesAre) {
    BreakableObject *c = nullptr, *bare = nullptr;
    engine::AudioSource* crack = nullptr;
    yard([&] {
        c = &crate("Crate", 0);
        auto& p = c->gameObject().addComponent<engine::ParticleSystem>();
        p.playOnAwake = false;
        // The burst is this rate as a whole number, 11.6 giving 12, and the 0.5 s lifetime sets
        // how long the object outlasts the break.
        p.rateOverTime = 11.6f;
        p.startLifetime = 0.5f;
        crack = &sound(c->gameObject(), 0.3f);
        bare = &crate("Bare", 3);
    });
    // Held by a reference that turns false on removal, because c may not be used once the crate is
    // gone.
    engine::Ref<engine::GameObject> obj = &c->gameObject();
    c->ApplyDamage(100);
    EXPECT_FALSE(c->broken);
    c->ApplyDamage(60);
    EXPECT_TRUE(c->broken);
    EXPECT_EQ(c->breakParticles->particleCount(), 12);
    EXPECT_TRUE(crack->isPlaying());
    EXPECT_FALSE(c->getComponent<engine::Renderable>()->enabled());
    EXPECT_FALSE(c->getComponent<engine::Collider>()->enabled());
    c->ApplyDamage(60);
    EXPECT_EQ(c->breakParticles->particleCount(), 12) << "broken once";
    bare->ApplyDamage(500);
    seconds(0.3f);
    EXPECT_TRUE(obj) << "particles still alive";
    // Now 0.9 s after the break, past the 0.5 s lifetime, where the check at 0.3 s was within it.
    seconds(0.6f);
    EXPECT_FALSE(obj);
    seconds(1);
    EXPECT_TRUE(bare->broken);
    EXPECT_FALSE(bare->getComponent<engine::Renderable>()->enabled()) << "no particles: it stays";
}

TEST_F(PropsTest, WhatIsStuckInABrokenCrateIsLetGo) {
    BreakableObject* c = nullptr;
    engine::GameObject *markHolder = nullptr, *decal = nullptr, *arrowObj = nullptr;
    yard([&] {
        c = &crate("Crate", 0);
        // The decal hangs under the mark holder, and activeSelf ignores parents, so the checks
        // below need each of the two switched off by itself.
        markHolder = &make("BulletMark", &c->gameObject());
        decal = &make("Decal", markHolder);
        decal->addComponent<FadeOutDecals>();
        arrowObj = &make("Arrow", &c->gameObject());
        // The arrow starts as a kinematic trigger, the opposite of what the checks want, so a
        // release that changed nothing would fail.
        arrowObj->addComponent<engine::BoxCollider>().setIsTrigger(true);
        arrowObj->addComponent<engine::Rigidbody>().setIsKinematic(true);
        arrowObj->addComponent<ArrowObject>();
    });
    c->ApplyDamage(500);
    seconds(0.15f);
    EXPECT_FALSE(markHolder->activeSelf());
    EXPECT_FALSE(decal->activeSelf());
    EXPECT_EQ(arrowObj->parent(), nullptr);
    EXPECT_FALSE(arrowObj->getComponent<engine::Rigidbody>()->isKinematic());
    EXPECT_FALSE(arrowObj->getComponent<engine::BoxCollider>()->isTrigger());
    EXPECT_EQ(arrowObj->tag(), tag::kUsable);
    EXPECT_TRUE(arrowObj->getComponent<ArrowObject>()->falling);
}

TEST_F(PropsTest, AHangingPropFallsWhenHitOrTouched) {
    AppleFall *shot = nullptr, *touched = nullptr;
    yard([&] {
        for (float x : {0.f, 3.f}) {
            engine::GameObject& g = block(x == 0 ? "Shot" : "Touched", x, 0);
            g.transform().setPosition({x, 3, 0});
            g.addComponent<engine::Rigidbody>().setUseGravity(false);
            sound(g, 0.2f);
            (x == 0 ? shot : touched) = &g.addComponent<AppleFall>();
        }
        engine::GameObject& ball = make("Ball");
        // Starts 2 units above the prop at x 3 and falls onto it, well clear of the one at x 0.
        ball.transform().setPosition({3, 5, 0});
        ball.addComponent<engine::SphereCollider>().setRadius(0.2f);
        ball.addComponent<engine::Rigidbody>();
    });
    // Zero damage must be enough: the hit drops the prop, not its amount.
    shot->ApplyDamage(0);
    EXPECT_TRUE(shot->getComponent<engine::Rigidbody>()->useGravity());
    EXPECT_TRUE(shot->getComponent<engine::AudioSource>()->isPlaying());
    EXPECT_TRUE(until([&] { return touched->getComponent<engine::Rigidbody>()->useGravity(); }, 2));
    seconds(1);
    // From a height of 3 only a fall of more than 2 units passes.
    EXPECT_LT(shot->transform().position().y, 1);
}

}  // namespace
}  // namespace game
