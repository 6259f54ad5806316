// The helicopter ride and the falling wreck: the rig rides in the cabin, its camera control
// goes off at 2 s; the wreck explodes on its first contact only and is gone 8 s later.
#include "enemies/HelicopterLevel.h"

#include <gtest/gtest.h>

#include "combat/CameraControl.h"
#include "content/testing/GameTest.h"
#include "enemies/DestroyedHelicopterHitTheGround.h"
#include "enemies/vRotateObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"

namespace game {
namespace {

using HelicopterTest = content::testing::GameTest;

// The helicopter is created before the rig, the harder order for boarding: its start runs while
// the rig may still hang under its prefab root. After one frame the rig must be in the cabin all
// the same.
TEST_F(HelicopterTest, TheRigRidesInTheCabinAndLosesItsCameraControlAfterTwoSeconds) {
    engine::GameObject* cabin = nullptr;
    HelicopterLevel* ride = nullptr;
    level = [&](engine::Scene& s) {
        engine::GameObject& heli = s.create("Helicopter");
        cabin = &s.create("Cabin", &heli);
        ride = &heli.addComponent<HelicopterLevel>();  // built before the rig: it starts first
    };
    // The references are set here and not in the builder above, because the rig does not exist yet
    // when the helicopter is built.
    designer = [&](engine::Scene&) {
        ride->Control = rig.player;
        ride->CameraObj = rig.mainCamera;
    };
    load();
    frames(1);
    EXPECT_EQ(rig.player->parent(), cabin);
    auto* control = rig.mainCamera->getComponent<CameraControl>();
    ASSERT_NE(control, nullptr);
    // 1.5 s is short of the 2 s delay and the next 0.6 s go past it, to about 2.1 s.
    seconds(1.5f);
    EXPECT_TRUE(control->enabled());
    seconds(0.6f);
    EXPECT_FALSE(control->enabled());
}

// Calls the contact handler twice in a row. The first call stops the spin and the rotor and spawns
// the blast; the second must add nothing, or the count below would be 2.
TEST_F(HelicopterTest, TheWreckExplodesOnceAndIsGoneEightSecondsLater) {
    DestroyedHelicopterHitTheGround* wreck = nullptr;
    engine::GameObject* rotor = nullptr;
    engine::GameObject* ground = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        ground = &floorBox(s, "Ground", {0, -0.5f, 0}, {50, 1, 50});
        engine::GameObject& w = s.create("Falling Heli");
        w.addComponent<vRotateObject>();
        wreck = &w.addComponent<DestroyedHelicopterHitTheGround>();
        rotor = &s.create("Rotor", &w);
        rotor->addComponent<engine::Animator>();
        wreck->HeliFan = rotor;
        engine::GameObject& blast = s.createTemplate("Heli Explosion");
        // The box gives the blast a component to be found by; as a trigger it pushes nothing.
        blast.addComponent<engine::BoxCollider>().setIsTrigger(true);
        wreck->Explosion = &blast;
    }));
    frames(1);
    auto* contact = ground->getComponent<engine::Collider>();
    wreck->onTriggerEnter(*contact);
    wreck->onTriggerEnter(*contact);
    EXPECT_FALSE(wreck->getComponent<vRotateObject>()->enabled());
    EXPECT_FALSE(rotor->getComponent<engine::Animator>()->enabled());
    // The reference to the template is given up after use, which leaves nothing for a later
    // contact to spawn.
    EXPECT_EQ(wreck->Explosion.get(), nullptr);
    int blasts = 0;
    // The ground has a box collider too, so the blasts are told apart by name. The template is not
    // among the results, as the count of 1 shows.
    for (auto* c : engine.findObjectsOfType<engine::BoxCollider>())
        blasts += c->gameObject().name() == "Heli Explosion";
    EXPECT_EQ(blasts, 1);
    // 7.8 s lies before the removal at 8 s and the next 0.4 s go past it; the margins allow for
    // whole frames.
    seconds(7.8f);
    EXPECT_NE(engine.find("Falling Heli"), nullptr);
    seconds(0.4f);
    EXPECT_EQ(engine.find("Falling Heli"), nullptr);
}

// 90 degrees per second for 0.5 s make 45 degrees. The turn starts near 0, so the angle does not
// wrap at 360 and a plain difference will do.
TEST_F(HelicopterTest, TheRotorTurnsAtItsRateAboutItsOwnAxes) {
    vRotateObject* spin = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        spin = &s.create("Rotor").addComponent<vRotateObject>();
        spin->rotationSpeed = {0, 90, 0};
    }));
    frames(1);
    const float before = spin->transform().eulerAngles().y;
    seconds(0.5f);
    EXPECT_NEAR(spin->transform().eulerAngles().y - before, 45, 0.5f);
}

}  // namespace
}  // namespace game
