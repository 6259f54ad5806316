// "WaveYard" in process: each mission row's root is the only one the director switches on,
// its briefing hands over to the controller, and the root's target, timer, bar and counter
// are what the controller's table makes of them; the waves come one after the other.
#include "content/missions/WaveYard.h"

#include <gtest/gtest.h>

#include <string>

#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionRoot.h"
#include "content/testing/GameTest.h"
#include "content/testing/Soldiers.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/ReportSoldierKill.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/DialogueHandling.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyTankCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"
#include "missions/TimerClass.h"
#include "store/StoreNames.h"

namespace content::missions {
namespace {

using content::testing::listedSoldiers;

/// s: the briefing's cover and its first line typed out (0.1 s a letter).
constexpr float kWaveBriefingTyped = 15;

using engine::GameObject;
using Mission = game::KillAllEnemies_EnemiesInstantiatingMission;

// Fixture for tests that play a single mission. load() has to come first: root(), text() and
// endBriefing() look their objects up by name in the scene it loads.
class WaveYardRun : public content::testing::GameTest {
protected:
    // Writes the level preference before the scene loads, because the director picks the mission
    // root from it. A failed ASSERT leaves only this function, not the test that called it.
    void load(int level) {
        engine.prefs().setInt(game::pref::kLevelSelected, level);
        registerWaveYard(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(kWaveYard));
    }
    GameObject* root(int level) const { return engine.find(rootName(level)); }
    std::string text(const std::string& path) const {
        GameObject* g = engine.find(path);
        auto* t = g ? g->getComponent<engine::Text>() : nullptr;
        return t ? t->text : "<none>";
    }
    /// Waits for the briefing's next control and presses it past the one line.
    void endBriefing(int level) {
        const std::string next =
            rootName(level) + "/" + kBriefingCanvas + "/Briefing/Dialogue/Panel/" + kNextButton;
        // The button is looked up again on each poll, so it may be absent or inactive at first.
        // The longest briefing line has 67 letters, 6.7 s at 0.1 s a letter, which leaves over 8 s
        // of the 15 for the cover.
        ASSERT_TRUE(
            until([&] { return engine.find(next) && engine.find(next)->activeInHierarchy(); },
                  kWaveBriefingTyped));
        engine.find(rootName(level))
            ->getComponentInChildren<game::DialogueHandling>()
            ->NextButton();
        // One frame lets the hand-over from briefing to controller take effect before the test
        // goes on.
        frames(1);
    }
};

/// What the controller's table makes of each row once the briefing has ended.
struct RowCase {
    int level;
    const char* mode;  ///< the timer's flag set; "" none
    // Compared exactly, except on a row with its own timer: level 12 must already be below its 20
    // s, as that clock runs during the briefing too.
    float time;        ///< s on the timer right after the briefing
    bool timerOn, barOn;
    const char* enemyLeft;  ///< the read-out; null: the label stays off
};
// One case for each row of kMissions; a new mission row needs one here as well. The "5" is both
// waves together, two soldiers and three. Level 14 loops its waves and expects no read-out at all.
const RowCase kRows[] = {
    {2, "PointForEnemies2", 50, true, false, "5"},
    {3, "PointForEnemies", 30, true, false, "5"},
    {4, "PointForEnemies2", 80, true, true, "5"},
    {6, "HostageRescue", 130, true, true, "5"},
    {7, "PointForEnemies2", 100, true, true, "5"},
    {9, "PointForEnemies2", 60, true, false, "5"},
    {12, "", 20, true, false, "5"},
    {14, "PointForEnemies2", 50, true, false, nullptr},
};

// The first flag set wins. "other" matches no case in kRows, so a timer set to protect a friend or
// a doctor fails the comparison instead of passing for one without a mode.
const char* modeOf(const game::TimerClass& t) {
    if (t.HostageRescue) return "HostageRescue";
    if (t.PointForEnemies) return "PointForEnemies";
    if (t.PointForEnemies2) return "PointForEnemies2";
    if (t.ProtectFriendly || t.ProtectDoctor) return "other";
    return "";
}

// Builds a fresh world for each case, so no timer, soldier or director carries over from one level
// to the next. The checks follow the mission's order: state at load, end of the briefing, then
// what the controller has set up.
TEST(WaveYardRows, EachRowSwitchesOnItsRootAloneAndSetsUpItsTimerBarAndCount) {
    for (const RowCase& c : kRows) {
        // Names the level in each failure message, as all cases share the same lines.
        SCOPED_TRACE("level " + std::to_string(c.level));
        content::testing::GameWorld w;
        w.engine.prefs().setInt(game::pref::kLevelSelected, c.level);
        registerWaveYard(w.engine.scenes());
        ASSERT_TRUE(w.engine.loadSceneNow(kWaveYard));
        auto* director = game::TempGameManager::Instance.get();
        ASSERT_NE(director, nullptr);
        // Looks at the roots of all the missions, not just the chosen one: the director has to
        // hold the inactive ones too, and only the selected root may be active.
        for (const MissionRow& row : kMissions) {
            GameObject* r = director->level(row.level);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->name(), rootName(row.level));
            EXPECT_EQ(r->activeInHierarchy(), row.level == c.level) << rootName(row.level);
        }
        GameObject* r = director->level(c.level);
        auto* mission = r->getComponent<Mission>();
        ASSERT_NE(mission, nullptr);
        // The controller must still be off here; the end of the briefing is what enables it, as
        // checked further down.
        EXPECT_FALSE(mission->enabled());
        // The row is dereferenced unchecked, so each level in kRows must also be in kMissions.
        const MissionRow& row = *missionRow(c.level);
        if (!row.target.empty()) {
            ASSERT_TRUE(mission->TargetOtherThenPlayer);
            EXPECT_EQ(mission->TargetOtherThenPlayer->name(), row.target);
            // Whatever the target is, a soldier, a bare point or the crate, it must carry
            // CharacterStats.
            EXPECT_NE(mission->TargetOtherThenPlayer->getComponent<game::CharacterStats>(),
                      nullptr);
        } else {
            EXPECT_FALSE(mission->TargetOtherThenPlayer);
        }

        auto* briefing = r->getComponentInChildren<game::DialogueHandling>();
        ASSERT_NE(briefing, nullptr);
        w.frames(1);  // the briefing hides its next control when it starts
        EXPECT_FALSE(game::TempGameManager::CutsceneOver.get());
        ASSERT_TRUE(w.until([&] { return briefing->NextButtonObj->activeInHierarchy(); },
                            kWaveBriefingTyped));
        briefing->NextButton();
        w.frames(2);
        EXPECT_TRUE(mission->isActiveAndEnabled());
        EXPECT_TRUE(game::TempGameManager::CutsceneOver.get());

        auto* timer = mission->Timer->getComponent<game::TimerClass>();
        EXPECT_EQ(timer->gameObject().activeInHierarchy(), c.timerOn);
        EXPECT_STREQ(modeOf(*timer), c.mode);
        // The root's own timer has run since the scene started; the others since the start.
        if (row.ownTimer > 0)
            EXPECT_LT(timer->time, c.time);
        else
            EXPECT_FLOAT_EQ(timer->time, c.time);
        // A bar must exist on exactly the rows that ask for one. barOn is compared only there, so
        // its value means nothing on the other rows.
        auto* bar = r->getComponentInChildren<game::BarForCompletingAndOverGame>(true);
        EXPECT_EQ(bar != nullptr, row.bar);
        if (bar) {
            EXPECT_EQ(bar->gameObject().activeInHierarchy(), c.barOn);
        }
        auto* labelObj = r->findChild(std::string(kMissionCanvas) + "/" + kEnemyLeftLabel);
        ASSERT_NE(labelObj, nullptr);
        EXPECT_EQ(labelObj->activeInHierarchy(), c.enemyLeft != nullptr);
        // The caption and the number are two texts: the label holds the words, its first child the
        // count.
        if (c.enemyLeft) {
            EXPECT_EQ(labelObj->getComponent<engine::Text>()->text, "Enemy Left : ");
            EXPECT_EQ(labelObj->child(0)->getComponent<engine::Text>()->text, c.enemyLeft);
        }
        if (row.tanks) {
            auto* tanks = r->getComponentInChildren<game::EnemyTankCount>();
            ASSERT_NE(tanks, nullptr);
            ASSERT_TRUE(tanks->TextObj);
            EXPECT_EQ(tanks->TextObj->getComponent<engine::Text>()->text, " 3 / 3");
        }
    }
}

// Checks the director's references on one mission, level 6.
TEST_F(WaveYardRun, TheDirectorHoldsWhatTheLevelFlowWillReadAndKeepsTheRigWhereItStands) {
    load(6);
    auto* m = game::TempGameManager::Instance.get();
    ASSERT_NE(m, nullptr);
    ASSERT_TRUE(m->Control);
    ASSERT_TRUE(m->ControlSniper);
    // The sniper rig has to exist with its damage manager and health bar although it is switched
    // off.
    EXPECT_FALSE(m->ControlSniper->activeInHierarchy());
    auto* sniperDamage = m->ControlSniper->getComponent<game::DamageManager>();
    ASSERT_NE(sniperDamage, nullptr);
    EXPECT_TRUE(sniperDamage->HealthBar);
    for (const auto* env : {&m->Env1, &m->Env2, &m->Env3})
        EXPECT_TRUE(*env);
    ASSERT_EQ(m->PlayerStartingTransform.size(), size_t(kStartTransforms));
    const engine::Vec3 at = m->Control->transform().position();
    // Each start transform must lie within 0.1 mm of the rig, so whichever of the 20 is used, the
    // rig stays where it stands.
    for (const auto& t : m->PlayerStartingTransform) {
        ASSERT_TRUE(t);
        EXPECT_NEAR((t->transform().position() - at).length(), 0, 1e-4f);
    }
    EXPECT_NEAR(at.z, kRigZ, 0.05f);
}

// The briefing is deliberately left running here: level 12's timer belongs to the root and does
// not wait for the controller.
TEST_F(WaveYardRun, TheCrateMissionsOwnTimerShowsTheZombiesWhenItRunsOut) {
    load(12);
    GameObject* r = root(12);
    ASSERT_NE(r, nullptr);
    GameObject* zombies = r->findChild(std::string(kMissionCanvas) + "/" + kZombies);
    GameObject* timer = r->findChild(std::string(kMissionCanvas) + "/" + kTimer);
    ASSERT_NE(zombies, nullptr);
    ASSERT_NE(timer, nullptr);
    seconds(19.5f);  // no briefing ended: the timer runs from the scene's start all the same
    EXPECT_FALSE(zombies->activeInHierarchy());
    // Half a second of the 20 is left, and the read-out still shows the second that has begun, not
    // 0:00.
    EXPECT_EQ(text(rootName(12) + "/" + kMissionCanvas + "/" + kTimer), "0:01");
    // Brings the total to 20.5 s, just past the lapse.
    seconds(1);
    EXPECT_TRUE(zombies->activeInHierarchy());
    EXPECT_FALSE(timer->activeSelf());  // a lapse without a mode switches the timer off
}

// Follows the waves by the clock, so the waits add up: each one counts from where the last ended.
TEST_F(WaveYardRun, TheWavesComeThreeSecondsAfterTheBriefingAndTheSecondOnlyOnceTheFirstFalls) {
    load(2);
    endBriefing(2);
    // Just short of the three seconds, so a wave that comes too early is caught.
    seconds(2.8f);
    EXPECT_TRUE(listedSoldiers().empty());
    seconds(1.2f);  // both of wave 0, 0.5 s apart
    std::vector<GameObject*> wave0 = listedSoldiers();
    ASSERT_EQ(wave0.size(), std::size(kWave0));
    for (GameObject* g : wave0) {
        // The first row stands at z = 27 and the second at 25.5. The bound of 19 leaves room for
        // the steps taken since spawning, yet still proves that they came from the far end.
        EXPECT_GT(g->transform().position().z, kSpawnZ - 8) << g->name();
        auto* marker = g->getComponentInChildren<engine::Marker>();
        ASSERT_NE(marker, nullptr) << g->name();
        EXPECT_NEAR(marker->transform().localPosition().y, Mission::kMarkerHeight, 1e-4f);
    }
    seconds(3);
    EXPECT_EQ(listedSoldiers().size(), std::size(kWave0));  // wave 1 waits while wave 0 lives
    auto* player = game::FPSPlayer::Instance.get();
    auto* stats = player ? player->gameObject().getComponent<game::CharacterStats>() : nullptr;
    // Kills the soldier through the kill report, with the player's stats as the source, so no shot
    // has to hit.
    game::ReportSoldierKill::run(*wave0[0], game::ReportSoldierKill::timeBomb(stats));
    seconds(2);
    // One soldier of wave 0 still lives, so wave 1 must not have come; the read-out drops from 5
    // to 4.
    EXPECT_EQ(listedSoldiers().size(), 1u);
    EXPECT_EQ(text(rootName(2) + "/" + kMissionCanvas + "/" + kEnemyLeftLabel + "/" + kEnemyLeft),
              "4");
    game::ReportSoldierKill::run(*wave0[1], game::ReportSoldierKill::timeBomb(stats));
    // Wave 1 has three soldiers 0.5 s apart, 1 s from first to last, so it has to begin within
    // about 1.5 s of this kill to be complete here.
    seconds(2.5f);
    EXPECT_EQ(listedSoldiers().size(), std::size(kWave1));
    // Five less the two killed: the three left are the ones now in the lane.
    EXPECT_EQ(text(rootName(2) + "/" + kMissionCanvas + "/" + kEnemyLeftLabel + "/" + kEnemyLeft),
              "3");
}

}  // namespace
}  // namespace content::missions
