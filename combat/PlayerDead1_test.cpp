// The car and gunner rigs' deaths: the steps, the level lost once however often the wreck is
// hit, and the scene-raised death that runs on its first frame only.
#include "combat/PlayerDead1.h"

#include <gtest/gtest.h>

#include "combat/IKControlS.h"
#include "combat/PlayerDead.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Scene.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {
namespace {

/// Counts the level losses: each one hides the HUD object, which the probe shows again.
class DeathTest : public content::testing::GameTest {
protected:
    engine::GameObject *rig = nullptr, *panel = nullptr, *gunner = nullptr, *hudPiece = nullptr;
    int losses = 0;

    // Sets up what both deaths touch and leaves the death component to the caller, since that is
    // the one difference between the tests.
    void build(const std::function<void(engine::GameObject&)>& addDeath) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            auto& end = s.create("End").addComponent<GameOverAndCompleteHandler>();
            hudPiece = &s.create("HUD piece");
            end.ObjectsWhichYouWantTo_Disable = {hudPiece};
            rig = &s.create("Car");
            // Tag and layer start at values other than those a death leaves, so the checks in
            // expectDeathSteps cannot pass by default.
            rig->setTag("Player");
            rig->setLayer(11);
            rig->addComponent<CharacterStats>();
            panel = &s.create("Controls");
            gunner = &s.create("Gunner");
            gunner->addComponent<IKControlS>().ikActive = true;
            addDeath(*rig);
        }));
        // One frame lets start() run, which sets PlayerDead1::Instance; the first test calls
        // through it straight after build.
        frames(1);
    }
    /// Runs `s` seconds of frames, counting each loss.
    void run(float s) {
        // Rounds to the nearest whole frame: at 0.02 s a frame, 0.7 s gives 35 frames even if the
        // float quotient falls just short of 35.
        for (int n = int(s / frameTime + 0.5f); n > 0; --n) {
            frames(1);
            if (!hudPiece->activeSelf()) {
                ++losses;
                // Shown again after each loss, so a second loss would hide it once more and be
                // counted.
                hudPiece->setActive(true);
            }
        }
    }
    void expectDeathSteps() {
        EXPECT_FALSE(panel->activeSelf());
        EXPECT_FALSE(gunner->getComponent<IKControlS>()->ikActive);
        EXPECT_EQ(rig->tag(), "Untagged");
        EXPECT_EQ(rig->layer(), 0);
    }
};

TEST_F(DeathTest, TheCarDiesAndLosesTheLevelOnceHoweverOftenItIsHit) {
    build([&](engine::GameObject& car) {
        auto& d = car.addComponent<PlayerDead1>();
        d.ControlPanel = panel;
        d.IfCarMachineGunner = gunner;
    });
    PlayerDead1::Instance->Died();
    expectDeathSteps();
    // The two runs stand on either side of the delay: 0.7 s is too early, 0.9 s in total is past
    // 0.8 s.
    run(0.7f);
    EXPECT_EQ(losses, 0) << "the loss waits 0.8 s";
    run(0.2f);
    EXPECT_EQ(losses, 1);
    // Each further hit is followed by a full second, longer than the delay, so a loss it had
    // scheduled would show up.
    PlayerDead1::Instance->Died();
    run(1);
    PlayerDead1::Instance->Died();
    run(1);
    EXPECT_EQ(losses, 1);
    EXPECT_TRUE(rig->getComponent<CharacterStats>()) << "the car keeps its stats record";
}

TEST_F(DeathTest, ARaisedDeadFlagKillsTheRigOnItsFirstFrameOnly) {
    PlayerDead* dead = nullptr;
    build([&](engine::GameObject& r) {
        dead = &r.addComponent<PlayerDead>();
        dead->ControlPanel = panel;
        dead->IfCarMachineGunner = gunner;
    });
    run(1);
    EXPECT_EQ(losses, 0) << "nothing before the flag";
    dead->Dead = true;
    // Covers the frame that notices the flag and the 0.5 s delay after it.
    run(0.6f);
    expectDeathSteps();
    EXPECT_FALSE(rig->getComponent<CharacterStats>()) << "its stats record goes";
    EXPECT_EQ(losses, 1);
    run(2);
    EXPECT_EQ(losses, 1) << "the flag stays raised, the death does not repeat";
}

}  // namespace
}  // namespace game
