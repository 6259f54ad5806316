// The kill-all controller: the target table at start, the waves 3 s later one after the other
// (templates in turn from the second, spawn pose, marker, alert), the next wave only once no
// enemy is left and no wave is spawning, the end of the waves, and bad content.
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "combat/DamageManager.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/TempGameManager.h"
#include "missions/TimerClass.h"

namespace game {
namespace {

using Mission = KillAllEnemies_EnemiesInstantiatingMission;

// Builds a scene with a level-end handler, a director with a sniper rig, and the mission with its
// templates and waves. A test sets `extra` first, calls build(), and then moves time on with
// frames() and seconds(). The pointers here are filled by build() and mean nothing before it.
class MissionTest : public content::testing::GameTest {
protected:
    Mission* mission = nullptr;
    GameOverAndCompleteHandler* end = nullptr;
    engine::GameObject* healthBar = nullptr;
    std::vector<engine::GameObject*> templates;
    // Called last while the scene is being built, when the mission already has its templates and
    // waves, so a test can replace them before start() runs. May be left empty.
    std::function<void(engine::Scene&)> extra;

    /// A soldier template: stats, AI marked as a clone (so its start keeps the alert) and an
    /// animator.
    engine::GameObject& soldierTemplate(engine::Scene& s, const std::string& name) {
        engine::GameObject& t = s.createTemplate(name);
        t.addComponent<CharacterStats>();
        t.addComponent<EnemyAI>().Clone = true;
        auto controller = std::make_shared<engine::AnimatorController>();
        // The mission sets this bool on each soldier it alerts, so the controller has to declare
        // it.
        controller->addBool("Alert");
        t.addComponent<engine::Animator>().setRuntimeAnimatorController(controller);
        return t;
    }
    /// A spawn point at `at`.
    engine::GameObject& point(engine::Scene& s, engine::Vec3 at, float yaw = 0) {
        engine::GameObject& p = s.create("Point");
        p.transform().setPosition(at);
        // Local angles, since the mission copies the point's local rotation.
        p.transform().setLocalEulerAngles({0, yaw, 0});
        return p;
    }
    /// Waves of `sizes` soldiers, `delay` s apart, at points along the lane.
    void waves(engine::Scene& s, std::vector<int> sizes, float delay = 0.5f) {
        for (int n : sizes) {
            // The reference is used up within this pass, before the next emplace_back can move the
            // waves in memory. The mission must exist by now.
            EnemiesInstantiation& wave = mission->enemiesInstantiation.emplace_back();
            wave.DelayBetweenInstantation = delay;
            for (int i = 0; i < n; ++i)
                wave.PositionsOfInstantiation.emplace_back(&point(s, {float(i), 0, 30}));
        }
    }
    // Returns void because ASSERT_TRUE can only be used in a function that does.
    void build(std::vector<int> sizes, int templateCount = 1) {
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            end = &s.create("End").addComponent<GameOverAndCompleteHandler>();
            auto& director = s.create("Director").addComponent<TempGameManager>();
            engine::GameObject& sniper = s.create("ControlSniper");
            healthBar = &s.create("HealthBar", &sniper);
            // The receiver sits on the rig itself, so the mission finds it without searching the
            // children.
            sniper.addComponent<DamageManager>().HealthBar = healthBar;
            director.ControlSniper = &sniper;
            mission = &s.create("Mission").addComponent<Mission>();
            for (int i = 0; i < templateCount; ++i) {
                // One letter per template, so that names() spells the order of use: three
                // templates are A, B and C.
                templates.push_back(&soldierTemplate(s, std::string(1, char('A' + i))));
                mission->InstantiateEnemyObj.emplace_back(templates.back());
            }
            waves(s, sizes);
            if (extra) extra(s);
        }));
    }
    /// The enemy soldiers listed, in the order they started.
    std::vector<EnemyAI*> listed() {
        std::vector<EnemyAI*> out;
        // There may be no manager before the first soldier has started; the list is then empty.
        if (EnemiesManager* m = EnemiesManager::instance.get())
            for (const auto& ai : m->AllEnemies)
                if (ai) out.push_back(ai.get());
        return out;
    }
    // Relies on a spawned soldier keeping its template's name.
    std::string names() {
        std::string out;
        for (EnemyAI* ai : listed())
            out += ai->gameObject().name();
        return out;
    }
    /// Every listed soldier destroyed (removed at the end of the frame).
    void killAll() {
        // listed() returns a copy, so destroying soldiers does not disturb the list being walked.
        for (EnemyAI* ai : listed())
            engine.destroy(ai->gameObject());
        frames(2);  // gone at the end of the first; the controller sees it in the second
    }
};

// --- The target table -------------------------------------------------------------------

struct TargetCase {
    const char* name;
    const char* target;  ///< null: no target
    bool timer, bar;
    // Expected state of the bar, looked at only when the case has one.
    bool barOn;
    enum Mode { None, Hostage, Point, Point2 } mode;
    // Expected time after start; 7 is what the test puts in beforehand, so 7 means the timer was
    // left alone.
    float time;
    bool timerOn;
};

class TargetTest : public MissionTest, public ::testing::WithParamInterface<TargetCase> {};

// Only the mode, time and switches are checked after one frame, as start() does all of that. The
// waves are checked later, past the 3 s delay.
TEST_P(TargetTest, SetsTheBarTheModeAndTheTime) {
    const TargetCase& c = GetParam();
    TimerClass* timer = nullptr;
    engine::GameObject* barObj = nullptr;
    extra = [&](engine::Scene& s) {
        if (c.target) mission->TargetOtherThenPlayer = &s.create(c.target);
        if (c.timer) {
            engine::GameObject& t = s.create("Timer");
            timer = &t.addComponent<TimerClass>();
            // A time no table row has, on an object switched off: either one changing shows that a
            // row was applied.
            timer->time = 7;
            t.setActive(false);
            mission->Timer = &t;
        }
        if (c.bar) {
            barObj = &s.create("Bar");
            barObj->setActive(false);
            mission->BarGameOverAndComplete = barObj;
        }
    };
    build({1});
    frames(1);
    EXPECT_EQ(Mission::Instance.get(), mission);
    if (barObj) {
        EXPECT_EQ(barObj->activeSelf(), c.barOn);
    }
    if (timer) {
        EXPECT_EQ(timer->gameObject().activeSelf(), c.timerOn);
        // The three flags are each compared with the mode, so a case also fails if a second flag
        // is set; for None all three must be clear.
        EXPECT_EQ(timer->HostageRescue, c.mode == TargetCase::Hostage);
        EXPECT_EQ(timer->PointForEnemies, c.mode == TargetCase::Point);
        EXPECT_EQ(timer->PointForEnemies2, c.mode == TargetCase::Point2);
        EXPECT_FLOAT_EQ(timer->time, c.time);
    }
    seconds(3.1f);
    EXPECT_EQ(listed().size(), 1u) << "the waves start 3 s later whatever the target";
}

// The target names are spelled out here instead of using the shared constants, so a changed
// constant shows up as a failure. In the case without a timer, the mode and time are not looked
// at; it shows that the bar goes on regardless.
INSTANTIATE_TEST_SUITE_P(
    Rows, TargetTest,
    ::testing::Values(
        TargetCase{"hostage", "Hostage", true, true, true, TargetCase::Hostage, 130, true},
        TargetCase{"friendly", "Soldier (Player)", true, true, true, TargetCase::Point2, 80, true},
        TargetCase{"friendly_no_bar", "Soldier (Player)", true, false, false, TargetCase::Point2,
                   80, true},
        TargetCase{"second_friendly", "Soldier (Player) (1)", true, true, true, TargetCase::Point2,
                   100, true},
        TargetCase{"point", "PointForEnemies", true, true, false, TargetCase::Point, 30, true},
        TargetCase{"point2", "PointForEnemies2", true, true, false, TargetCase::Point2, 60, true},
        TargetCase{"other_name", "Crate", true, true, false, TargetCase::None, 7, false},
        TargetCase{"none", nullptr, true, true, false, TargetCase::Point2, 50, true},
        TargetCase{"hostage_without_timer", "Hostage", false, true, true, TargetCase::None, 0,
                   false}),
    [](const auto& info) { return std::string(info.param.name); });

// The missing bar only causes a warning: setUpTimer() goes on to the timer, which must still get
// the hostage mode.
TEST_F(MissionTest, AHostageWithoutABarIsLoggedAndTheTimerStillSet) {
    TimerClass* timer = nullptr;
    extra = [&](engine::Scene& s) {
        mission->TargetOtherThenPlayer = &s.create("Hostage");
        timer = &s.create("Timer").addComponent<TimerClass>();
        mission->Timer = &timer->gameObject();
    };
    build({1});
    frames(1);
    EXPECT_TRUE(engine.log().contains("needs a mission bar"));
    EXPECT_TRUE(timer->HostageRescue);
}

TEST_F(MissionTest, ATimerObjectWithoutItsTimerIsLogged) {
    extra = [&](engine::Scene& s) { mission->Timer = &s.create("Timer"); };
    build({1});
    frames(1);
    EXPECT_TRUE(engine.log().contains("has no TimerClass"));
}

// --- Waves --------------------------------------------------------------------------------

TEST_F(MissionTest, TheWavesStartThreeSecondsLaterWithTheObjectsSwitched) {
    engine::GameObject *off = nullptr, *on = nullptr;
    extra = [&](engine::Scene& s) {
        off = &s.create("Off");
        on = &s.create("On");
        on->setActive(false);
        // Each list has an unset entry, at the end of one and the start of the other, so both
        // loops must pass over it.
        mission->DisablingObjects = {off, {}};
        mission->EnablingObjects = {{}, on};
        mission->ActiveSniperHealth = true;
    };
    build({2});
    // Switched off by hand, so that finding it on later proves the mission did it.
    healthBar->setActive(false);
    // 2.9 s and then 3.1 s lie on either side of the 3 s delay.
    seconds(2.9f);
    EXPECT_TRUE(listed().empty());
    EXPECT_TRUE(off->activeSelf());
    seconds(0.2f);
    EXPECT_EQ(listed().size(), 1u) << "the first soldier at once, the next after the delay";
    EXPECT_FALSE(off->activeSelf());
    EXPECT_TRUE(on->activeSelf());
    EXPECT_TRUE(healthBar->activeSelf());
    // Soldiers come at about 3.0 and 3.5 s and the wave ends at about 4.0 s, so the checks at 3.6
    // and 4.1 s fall just after each step.
    seconds(0.5f);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_EQ(mission->Index, 0) << "the wave ends after the wait that follows its last soldier";
    seconds(0.5f);
    EXPECT_EQ(mission->Index, 1);
}

// The bar is on as built, so it goes off only if the mission writes the clear flag too.
TEST_F(MissionTest, TheSniperHealthBarGoesOffWithoutTheFlag) {
    build({1});
    seconds(3.1f);
    EXPECT_FALSE(healthBar->activeSelf());
}

TEST_F(MissionTest, AMissingDirectorOrReceiverIsLoggedAndTheWavesStillCome) {
    build({1});
    // The rig keeps its receiver and loses only the bar, which leads to the last of the three
    // early returns in showSniperHealth().
    TempGameManager::Instance->ControlSniper->getComponent<DamageManager>()->HealthBar = nullptr;
    seconds(3.1f);
    EXPECT_TRUE(engine.log().contains("has no damage receiver with a health bar"));
    EXPECT_EQ(listed().size(), 1u);
}

struct TemplateCase {
    int templates;
    int soldiers;
    const char* order;
};

class TemplateTest : public MissionTest, public ::testing::WithParamInterface<TemplateCase> {};

// With two templates the counter goes from 0 to 1 (B), wraps to 0 (A) and returns to 1 (B), hence
// BAB. The time allowed grows with the wave: four soldiers get 5.1 s, and the last comes at about
// 4.5 s.
TEST_P(TemplateTest, TemplatesAreUsedInTurnFromTheSecond) {
    const TemplateCase& c = GetParam();
    build({c.soldiers}, c.templates);
    seconds(3.1f + 0.5f * float(c.soldiers));
    EXPECT_EQ(names(), c.order);
}

// A single template wraps at every step; four soldiers on three templates show the turn coming
// round to the second again.
INSTANTIATE_TEST_SUITE_P(Orders, TemplateTest,
                         ::testing::Values(TemplateCase{1, 3, "AAA"}, TemplateCase{2, 3, "BAB"},
                                           TemplateCase{3, 4, "BCAB"}));

TEST_F(MissionTest, ASoldierStandsAtItsPointTurnedAsItWithTheMarkerAboveIt) {
    engine::GameObject* marker = nullptr;
    extra = [&](engine::Scene& s) {
        // Takes the place of the wave's only point, with a turn of 90 degrees, so that neither
        // position nor rotation can match by default.
        mission->enemiesInstantiation[0].PositionsOfInstantiation = {&point(s, {5, 0, 20}, 90)};
        marker = &s.createTemplate("Marker");
        mission->SimpleEnemyHUD = marker;
        // The marker is first created at the mission's own position. Standing the mission at
        // height 7 shows that this offset does not survive the parenting.
        mission->gameObject().transform().setPosition({0, 7, 0});
    };
    build({1});
    seconds(3.1f);
    ASSERT_EQ(listed().size(), 1u);
    engine::GameObject& soldier = listed()[0]->gameObject();
    EXPECT_EQ(mission->enemyObj(), &soldier);
    EXPECT_NEAR(engine::Vec3::distance(soldier.transform().position(), {5, 0, 20}), 0, 1e-4f);
    EXPECT_NEAR(soldier.transform().localEulerAngles().y, 90, 1e-3f);
    ASSERT_EQ(soldier.childCount(), 1u);
    EXPECT_NEAR(engine::Vec3::distance(soldier.child(0)->transform().localPosition(),
                                       {0, Mission::kMarkerHeight, 0}),
                0, 1e-4f);
}

enum class Aim { Target, FriendlyTarget, Rig, Gunner, None };

struct AlertCase {
    const char* name;
    Aim aim;
    bool alert;
};

class AlertTest : public MissionTest, public ::testing::WithParamInterface<AlertCase> {};

// One soldier is spawned for each case and compared with the target its scene should give. Where
// nobody can be a target, the soldier must still be alerted and chasing, with a null target.
TEST_P(AlertTest, GivesTheSpawnedSoldierItsTargetAndAlert) {
    const AlertCase& c = GetParam();
    CharacterStats* expected = nullptr;
    CharacterStats* rigStats = nullptr;
    extra = [&](engine::Scene& s) {
        mission->Alert = c.alert;
        switch (c.aim) {
            case Aim::Target:
            case Aim::FriendlyTarget: {
                engine::GameObject& t = s.create("Hostage");
                expected = &t.addComponent<CharacterStats>();
                // The check below for exactly one listed soldier needs this one to stay out of the
                // enemy list.
                if (c.aim == Aim::FriendlyTarget) t.addComponent<EnemyAI>().PlayerSoldier = true;
                mission->TargetOtherThenPlayer = &t;
                break;
            }
            case Aim::Rig:
                rigStats = expected = &s.create("Rig").addComponent<CharacterStats>();
                // A gunner without stats is assigned as well: were it asked before the rig, the
                // target would be null.
                mission->ifMachineGunner = &s.create("Gunner");
                break;
            case Aim::Gunner: {
                engine::GameObject& g = s.create("Gunner");
                expected = &g.addComponent<CharacterStats>();
                mission->ifMachineGunner = &g;
                break;
            }
            case Aim::None:
                break;
        }
    };
    build({1});
    // Set in all cases; where there is no rig it returns null, and targetFor() goes on to the
    // gunner. It captures the local by reference, so it is meant for this test's own run.
    PlayerSide::of(engine)->rigStats = [&]() { return rigStats; };
    seconds(3.1f);
    ASSERT_EQ(listed().size(), 1u);
    EnemyAI& ai = *listed()[0];
    CharacterStats& stats = *ai.getComponent<CharacterStats>();
    engine::Animator& animator = *ai.getComponent<engine::Animator>();
    EXPECT_EQ(stats.alert, c.alert);
    EXPECT_EQ(animator.getBool("Alert"), c.alert);
    // The case has a valid target assigned, so a null one here shows that a clear Alert skips the
    // AI part altogether.
    if (!c.alert) {
        EXPECT_EQ(ai.target.get(), nullptr);
        return;
    }
    EXPECT_EQ(ai.target.get(), expected);
    EXPECT_EQ(stats.alertLevel, 100);
    EXPECT_TRUE(stats.run);
    EXPECT_EQ(ai.aiStates, EnemyAI::AIstates::chase);
    // True for an assigned target only, not for a rig or a gunner that was chosen in its place.
    EXPECT_EQ(ai.TargetOtherthenPlayer, c.aim == Aim::Target || c.aim == Aim::FriendlyTarget);
    EXPECT_EQ(ai.DetectFriendlyPlayer, c.aim == Aim::FriendlyTarget);
}

INSTANTIATE_TEST_SUITE_P(Rows, AlertTest,
                         ::testing::Values(AlertCase{"target", Aim::Target, true},
                                           AlertCase{"friendly_target", Aim::FriendlyTarget, true},
                                           AlertCase{"rig_before_gunner", Aim::Rig, true},
                                           AlertCase{"gunner", Aim::Gunner, true},
                                           AlertCase{"nobody", Aim::None, true},
                                           AlertCase{"clear", Aim::Target, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, AGunnerWithoutStatsIsLoggedOnce) {
    extra = [&](engine::Scene& s) { mission->ifMachineGunner = &s.create("Gunner"); };
    // Both soldiers, at about 3.0 and 3.5 s, meet the same gunner, and the missing target must not
    // stop either from spawning.
    build({2});
    seconds(4);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_TRUE(engine.log().contains("has no CharacterStats; soldiers get no target"));
}

TEST_F(MissionTest, TheNextWaveComesOnlyOnceTheLastIsGone) {
    build({1, 2});
    // By now wave 0 has spawned at about 3.0 s and ended at about 3.5 s, so the living soldier is
    // all that holds wave 1 back.
    seconds(3.6f);
    ASSERT_EQ(listed().size(), 1u);
    seconds(2);
    EXPECT_EQ(listed().size(), 1u) << "wave 1 waits while a soldier of wave 0 lives";
    killAll();
    // Two soldiers 0.5 s apart end their wave after about 1 s, just inside this wait.
    seconds(1.1f);
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_TRUE(mission->InstantiateEnemies);
    // Already past the last wave, as these soldiers still live; it returns to 0 only when they are
    // gone.
    EXPECT_EQ(mission->Index, 2);
}

TEST_F(MissionTest, AWaveKilledOffWhileItSpawnsIsSpawnedOnceAndTheNextFollows) {
    build({1, 3, 1});
    // Longer than killAll() takes, so the kill falls inside the wait after the wave's first
    // soldier.
    mission->enemiesInstantiation[1].DelayBetweenInstantation = 1;
    seconds(3.6f);
    killAll();
    seconds(0.1f);
    ASSERT_EQ(listed().size(), 1u) << "the first of wave 1";
    killAll();  // wave 1's soldiers so far are gone while it still spawns
    // The wave lasts about 3 s for its three soldiers. Without the spawning check, the empty field
    // would start wave 1 a second time: more soldiers would be listed and Index would run ahead.
    seconds(3.2f);
    EXPECT_EQ(names(), "AA") << "wave 1's other two, each once";
    EXPECT_EQ(mission->Index, 2);
    killAll();
    seconds(0.2f);
    EXPECT_EQ(listed().size(), 1u) << "wave 2 follows";
    seconds(0.5f);
    EXPECT_EQ(mission->Index, 3);
}

TEST_F(MissionTest, ALapsedTimerStopsTheLaterWaves) {
    TimerClass* timer = nullptr;
    extra = [&](engine::Scene& s) {
        timer = &s.create("Timer").addComponent<TimerClass>();
        timer->time = 100;
        timer->PointForEnemies2 = true;
        // The name is not in the table, so setUpTimer() leaves the time and the mode set above.
        mission->TargetOtherThenPlayer = &s.create("Crate");  // the timer untouched
        mission->Timer = &timer->gameObject();
    };
    build({1, 1});
    seconds(3.6f);
    // Lapses after wave 0 has ended, so only the start of wave 1 is affected.
    timer->time = 0;
    killAll();
    seconds(2);
    EXPECT_TRUE(listed().empty());
    // Still 1: wave 1 is due but was not begun, and the mission neither loops nor completes.
    EXPECT_EQ(mission->Index, 1);
    EXPECT_FALSE(mission->spawning());
}

TEST_F(MissionTest, CompletionComesTwoSecondsAfterTheLastWaveOnlyWithTheFlag) {
    for (bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        // build() appends to this list, so the first round's pointers would otherwise stay in it.
        templates.clear();
        extra = [&](engine::Scene&) {
            mission->DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget = flag;
        };
        build({1});
        seconds(3.6f);
        killAll();
        // The second frame of killAll() lets update() see the empty field, reset Index and book
        // the completion; the 2 s count from there, with checks at about 1.9 and 2.1 s.
        EXPECT_EQ(mission->Index, 0);
        seconds(1.9f);
        EXPECT_FALSE(end->IsGameComplete);
        seconds(0.2f);
        EXPECT_EQ(end->IsGameComplete, flag);
        seconds(3);
        EXPECT_TRUE(listed().empty()) << "no wave again";
    }
}

TEST_F(MissionTest, ALoopingMissionRepeatsItsWavesAndNeverCompletes) {
    extra = [&](engine::Scene&) { mission->Loop = true; };
    build({1, 1});
    seconds(3.6f);
    // Four rounds over two waves go through the whole list twice.
    for (int round = 0; round < 4; ++round) {
        ASSERT_EQ(listed().size(), 1u) << round;
        killAll();
        seconds(0.8f);  // the wave's wait after its soldier, then the next
    }
    // Longer than the 2 s completion delay, so a completion booked by mistake would have shown.
    seconds(3);
    EXPECT_FALSE(end->IsGameComplete);
}

TEST_F(MissionTest, TheActiveRangeIsWidenedAgainAfterASoldierStarts) {
    build({1});
    seconds(3.1f);
    ASSERT_EQ(listed().size(), 1u);
    EXPECT_EQ(EnemyAI::ActiveRange, Mission::kActiveRange);
    // Made directly and not by a wave, so the range can only come back through update().
    engine::GameObject& late = engine.createObject("Late");
    late.addComponent<CharacterStats>();
    late.addComponent<EnemyAI>();
    frames(1);
    EXPECT_EQ(EnemyAI::ActiveRange, Mission::kActiveRange) << "its start wrote 60 before";
}

// --- Bad content ------------------------------------------------------------------------

struct BadCase {
    const char* name;
    // Run after build() and before time moves on, so the damage is there when the first wave
    // starts.
    std::function<void(Mission&)> spoil;
    const char* line;
    int spawned;     ///< soldiers listed at the end
    int indexAfter;  ///< the wave the controller is at
    bool completed;  ///< it went through every wave
};

class BadWaveTest : public MissionTest, public ::testing::WithParamInterface<BadCase> {};

TEST_P(BadWaveTest, IsLoggedSpawnsNothingAndGoesOn) {
    const BadCase& c = GetParam();
    build({1, 1, 1});
    c.spoil(*mission);
    // Long enough for the longest case: three waves of 0.5 s from 3 s end at about 4.5 s, and
    // completion follows at about 6.5 s.
    seconds(8);
    EXPECT_TRUE(engine.log().contains(c.line)) << c.line;
    EXPECT_EQ(int(listed().size()), c.spawned);
    EXPECT_EQ(mission->Index, c.indexAfter);
    EXPECT_EQ(end->IsGameComplete, c.completed);
}

// Where wave 0 spawns nobody, wave 1 follows at once and its living soldier holds back wave 2: one
// soldier, Index 2. A bad delay still spawns wave 0's soldier, which holds back wave 1: Index 1.
// Without a usable template all three waves run through empty, so the mission completes and Index
// is back at 0. Without waves Index never leaves 0 and nothing completes.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadWaveTest,
    ::testing::Values(
        BadCase{"no_waves", [](Mission& m) { m.enemiesInstantiation.clear(); }, "no waves to spawn",
                0, 0, false},
        BadCase{"no_spawn_points",
                [](Mission& m) { m.enemiesInstantiation[0].PositionsOfInstantiation.clear(); },
                "wave 0 has no spawn points", 1, 2, false},
        BadCase{"unset_point",
                [](Mission& m) { m.enemiesInstantiation[0].PositionsOfInstantiation[0] = nullptr; },
                "spawn point 0 is not set", 1, 2, false},
        BadCase{"delay_not_a_time",
                [](Mission& m) { m.enemiesInstantiation[0].DelayBetweenInstantation = -1; },
                "delay that is not a time", 1, 1, false},
        BadCase{"unset_template", [](Mission& m) { m.InstantiateEnemyObj[0] = nullptr; },
                "soldier template 0 is not set", 0, 0, true},
        BadCase{"no_templates", [](Mission& m) { m.InstantiateEnemyObj.clear(); },
                "no soldier templates", 0, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MissionTest, ATemplateWithoutItsPartsIsLoggedOnceAndStillSpawned) {
    extra = [&](engine::Scene& s) {
        engine::GameObject& bare = s.createTemplate("Bare");
        // Both the AI and the animator are missing; the log names the first one lacking, which is
        // EnemyAI.
        bare.addComponent<CharacterStats>();
        mission->InstantiateEnemyObj = {&bare};
    };
    build({3});
    seconds(5);
    EXPECT_TRUE(engine.log().contains("lacks EnemyAI; its alert is skipped"));
    // Read through enemyObj() because a soldier without an EnemyAI cannot be in the manager's list
    // of them.
    EXPECT_EQ(mission->enemyObj()->name(), "Bare");
}

}  // namespace
}  // namespace game
