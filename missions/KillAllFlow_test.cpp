// A kill-all mission from the briefing's end to its completion with the soldiers' own
// template: the waves come one after the other as each falls, "Enemy Left" counts down with
// the kill bookkeeping, and the level completes.
#include <gtest/gtest.h>

#include "content/soldiers/Soldier.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/DialogueHandling.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"

namespace game {
namespace {

class KillAllFlowTest : public content::testing::GameTest {
protected:
    KillAllEnemies_EnemiesInstantiatingMission* mission = nullptr;
    DialogueHandling* briefing = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::Text* left = nullptr;
    CharacterStats* player = nullptr;

    // ASSERT_TRUE makes a failed scene build a fatal failure in SetUp, and googletest then skips
    // the test body, which would otherwise use null pointers.
    void SetUp() override {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            s.create("Director").addComponent<TempGameManager>();
            player = &s.create("Player").addComponent<CharacterStats>();
            engine::GameObject& root = s.create("Mission");
            mission = &root.addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
            // Off until the briefing, which receives this pointer below, has ended; left on, the
            // waves would not wait for NextButton().
            mission->setEnabled(false);
            mission->InstantiateEnemyObj.emplace_back(
                &content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy));
            // Two soldiers in wave 0 at x = 0 and x = 2, one in wave 1 at x = 0: three in all, the
            // number the label must open with.
            for (int n : {2, 1}) {
                EnemiesInstantiation& wave = mission->enemiesInstantiation.emplace_back();
                wave.DelayBetweenInstantation = 0.5f;
                for (int i = 0; i < n; ++i) {
                    engine::GameObject& p = s.create("Point");
                    p.transform().setPosition({float(i) * 2, 0, 30});
                    wave.PositionsOfInstantiation.emplace_back(&p);
                }
            }
            auto& count = root.addComponent<EnemyCount>();
            count.KillAllEnemies = true;
            count.EnemyLeftTextEnableOrDisable = true;
            left = &s.create("EnemyLeft", &s.create("Label")).addComponent<engine::Text>();
            count.EnemyLeft = left;
            engine::GameObject& ui = s.create("Briefing UI");
            briefing =
                &s.create("Briefing", &s.create("Holder", &ui)).addComponent<DialogueHandling>();
            briefing->Text = {"Clear the lane."};
            briefing->killAllEnemies_EnemiesInstantiatingMission = mission;
        }));
        // The player here is a bare component, so its stats are handed over directly; the lambda
        // captures the fixture and reads the field at each call.
        PlayerSide::of(engine)->rigStats = [this] { return player; };
        frames(1);
    }
    // Built afresh on each call from the manager's list, passing over empty references, so index 0
    // must be fetched again after each kill.
    std::vector<engine::GameObject*> alive() {
        std::vector<engine::GameObject*> out;
        for (const auto& ai : EnemiesManager::instance->AllEnemies)
            if (ai) out.push_back(&ai->gameObject());
        return out;
    }
};

TEST_F(KillAllFlowTest, TheWavesFallOneAfterTheOtherAndTheMissionCompletes) {
    EXPECT_EQ(left->text, "3");
    seconds(3.1f);
    briefing->NextButton();
    EXPECT_TRUE(TempGameManager::CutsceneOver);
    seconds(3.7f);  // the controller starts the frame after, its waves 3 s later
    // 3.7 s is the 3 s wait plus 0.7 s, enough for the 0.5 s gap between the two spawns. ASSERT
    // stops the test here because the next line indexes the list.
    ASSERT_EQ(alive().size(), 2u) << "wave 0";
    ReportSoldierKill::run(*alive()[0], ReportSoldierKill::blast(player));
    seconds(1);
    ASSERT_EQ(alive().size(), 1u) << "wave 1 waits for the last of wave 0";
    EXPECT_EQ(left->text, "2");
    ReportSoldierKill::run(*alive()[0], ReportSoldierKill::blast(player));
    // Just longer than wave 1's 0.5 s delay, so its one soldier has come by the check below.
    seconds(0.6f);
    ASSERT_EQ(alive().size(), 1u) << "wave 1";
    ReportSoldierKill::run(*alive()[0], ReportSoldierKill::blast(player));
    EXPECT_EQ(left->text, "0");
    // The label drops with the kill itself, but completion follows later: still false here, true
    // 1.1 s on.
    EXPECT_FALSE(end->IsGameComplete);
    seconds(1.1f);
    EXPECT_TRUE(end->IsGameComplete);
}

}  // namespace
}  // namespace game
