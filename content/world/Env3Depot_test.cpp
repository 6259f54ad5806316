// The depot's missions 6 and 9 in "Env-3": each set up on foot at its start on the ground,
// won by walking its chain (the gate, the dump's time bomb, the warehouse and back; or the
// gate, the office's terminal hacked, a charge planted on the fuel store and the gate) and
// lost to a blast the player stands in; the places they lead to lie on the walking mesh,
// reachable from the start.
#include "content/world/Env3Depot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/SmoothMouseLook.h"
#include "content/env/Road.h"
#include "content/testing/GameTest.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "enemies/CharacterStats.h"
#include "engine/core/Prefs.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavWorld.h"
#include "engine/ui/Marker.h"
#include "missions/Bomb.h"
#include "missions/ButtonController.h"
#include "missions/DialogueHandling.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/HackSystem.h"
#include "missions/LackFixer.h"
#include "missions/MissionNames.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/TempGameManager.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace content::world::env3depot {
namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kAfterPress = 1.2f;  ///< s between the briefing's presses
constexpr float kDeviceTime = 3.5f;  ///< s at a device: its bar fills in 2.5 s
constexpr float kPanelEnd = 2.5f;    ///< s from the chain's end past the complete panel's show
/// s: the time bomb's fuse once shown, for a cheap run; its countdown and blast are the scene's.
constexpr float kShortFuse = 3;

class DepotRun : public content::testing::GameTest {
protected:
    int level = 0;

    void load(int n) {
        level = n;
        engine.time().setFixedDeltaTime(kStep);
        engine.prefs().setInt(game::pref::kLevelSelected, n);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow("Env-3"));
    }
    game::TempGameManager& director() { return *game::TempGameManager::Instance.get(); }
    GameObject& root() { return *director().level(level); }
    GameObject& control() { return *director().Control; }
    GameObject& fpsObj() { return *control().findChild("FPS Player"); }
    game::FPSPlayer& fps() { return *fpsObj().getComponent<game::FPSPlayer>(); }
    GameObject& in(const std::string& path) {
        GameObject* g = root().findChild(path);
        if (!g) ADD_FAILURE() << "no " << path;
        return g ? *g : root();
    }
    GameObject& point(int leg, int n) {
        return in("Chain/Leg_" + std::to_string(leg) + "/Point_" + std::to_string(n));
    }
    /// The depot's pad: every place of these missions stands on it, as do the starts.
    float padY() {
        return director().PlayerStartingTransform[size_t(kStartMission6)]->transform().position().y;
    }
    Vec3 feet() {
        const auto& w = *fpsObj().getComponent<game::FPSRigidBodyWalker>();
        return fpsObj().transform().position() - Vec3{0, w.capsuleHalfHeight(), 0};
    }

    /// Presses next through the briefing, as its control would.
    void throughBriefing() {
        auto* dialogue = in("BriefingUI/Briefing/Dialogue").getComponent<game::DialogueHandling>();
        ASSERT_NE(dialogue, nullptr);
        seconds(game::DialogueHandling::kLoadingTime + 0.5f);
        for (size_t i = 0; i < dialogue->Text.size(); ++i) {
            dialogue->NextButton();
            seconds(kAfterPress);
        }
    }
    /// Sets the rig's feet down at `at` on the pad, as the director places it.
    void moveTo(const Vec2& at) {
        const Vec3 to{at.x, padY() + env::kRoadThickness, at.y};  // on a road or just over
        control().transform().setPosition(control().transform().position() + (to - feet()));
        frames(6);
    }
    /// Turns the view level to `yaw` degrees.
    void face(float yaw) {
        GameObject* cam = control().findChild("FPS Camera");
        auto* look = cam->getComponent<game::SmoothMouseLook>();
        look->rotationX += engine::mathf::deltaAngle(cam->transform().eulerAngles().y, yaw);
        look->rotationY = 0;
        seconds(0.5f);
    }
    bool completed() { return engine.prefs().getInt(game::pref::completedKey(level)) == 1; }
    bool completePanelShown() {
        auto* end = game::GameOverAndCompleteHandler::Instance.get();
        return end && end->GameComplete && end->GameComplete->activeInHierarchy();
    }
    /// Waits for `bomb`'s blast, the player alive until it.
    void blastWithPlayerAt(game::Bomb& bomb, float fuse) {
        float hpBefore = 0;
        ASSERT_TRUE(until(
            [&] {
                if (bomb.blasted()) return true;
                hpBefore = fps().hitPoints;
                return false;
            },
            fuse + 1));
        EXPECT_GE(hpBefore, 1) << "alive until the blast";
    }
    /// The player died and the fade reloads the mission scene, which stays unwon.
    void expectDeathReload() {
        EXPECT_TRUE(fps().isDead());
        engine::Ref<game::FPSPlayer> before = &fps();
        EXPECT_TRUE(until([&] { return !before; }, 5)) << "the fade reloads the mission";
        EXPECT_FALSE(completed());
    }
};

struct SetUpCase {
    int level;
    int start;
    int chain;  ///< entries of its chain
};

class DepotSetUp : public DepotRun, public ::testing::WithParamInterface<SetUpCase> {};

TEST_P(DepotSetUp, TheMissionPlaysOnFootFromItsStartOnTheGround) {
    const SetUpCase& c = GetParam();
    ASSERT_EQ(missionRow(c.level)->start, c.start);
    load(c.level);
    EXPECT_TRUE(director().environment(3)->activeSelf());
    EXPECT_TRUE(root().activeSelf());
    GameObject* markers = engine.find(std::string(game::object::kMarkerCanvas));
    ASSERT_NE(markers, nullptr);
    seconds(game::DialogueHandling::kLoadingTime + 0.5f);
    EXPECT_FALSE(markers->activeSelf()) << "the steps' markers wait for the briefing's end";
    throughBriefing();
    EXPECT_TRUE(markers->activeSelf());
    EXPECT_TRUE(control().activeInHierarchy());
    EXPECT_FALSE(director().ControlSniper->activeSelf());
    EXPECT_FALSE(in("BriefingUI").activeSelf()) << "the briefing's end hides it";
    EXPECT_TRUE(control().findChild("HUD Canvas")->activeSelf()) << "and shows the HUD again";
    const Vec3 start = director().PlayerStartingTransform[size_t(c.start)]->transform().position();
    EXPECT_NEAR(Vec2::distance({feet().x, feet().z}, {start.x, start.z}), 0, 0.3f);
    seconds(1);
    EXPECT_NEAR(feet().y, start.y, 0.1f) << "stands on the ground";
    EXPECT_NEAR(point(1, 1).transform().position().y - env::kRoadThickness, padY(), 0.01f)
        << "the start and the gate are on the depot's flat pad";

    const auto* chain = in("Chain").getComponent<game::PointsCollection>();
    ASSERT_NE(chain, nullptr);
    EXPECT_EQ(int(chain->Points.size()), c.chain);
    EXPECT_GE(in("Chain").childCount(), 2u) << "a single-child chain ends at its first point";
    EXPECT_TRUE(chain->Points[0]->activeSelf());
    const auto* marker = chain->Points[0]->getComponent<engine::Marker>();
    EXPECT_TRUE(marker && marker->isActiveAndEnabled()) << "the HUD leads to the first point";
    for (size_t i = 1; i < chain->Points.size(); ++i)
        EXPECT_FALSE(chain->Points[i]->activeSelf()) << i;
    const auto* fixer = in("LackFixer").getComponent<game::LackFixer>();
    ASSERT_NE(fixer, nullptr);
    EXPECT_GE(fixer->CombineObjs.size(), 2u) << "one entry would destroy its object";
}

INSTANTIATE_TEST_SUITE_P(Missions, DepotSetUp,
                         ::testing::Values(SetUpCase{6, kStartMission6, 5},
                                           SetUpCase{9, kStartMission9, 5}),
                         [](const auto& info) {
                             return "Mission" + std::to_string(info.param.level);
                         });

TEST_F(DepotRun, MissionSixIsWonClearOfTheTimeBombAndBackAtTheGate) {
    load(6);
    throughBriefing();
    fps().invulnerable = true;  // the guards' fire is not what this run is about
    moveTo(kGate);
    EXPECT_TRUE(point(2, 2).activeSelf());
    moveTo(kAmmoDump);
    seconds(game::PointCollision::kBombDelay + 0.2f);
    GameObject* holder = engine.find("TimeBomb");
    ASSERT_NE(holder, nullptr) << "the point shows its bomb, detached";
    ASSERT_TRUE(holder->activeInHierarchy());
    auto* bomb = holder->findChild("Bomb")->getComponent<game::Bomb>();
    EXPECT_FLOAT_EQ(bomb->timeRemaining, game::Bomb::kDefaultTime);
    bomb->timeRemaining = kShortFuse;
    auto* hud = game::ButtonController::Instance.get();
    ASSERT_TRUE(hud->BombBlastButtonObj->activeInHierarchy());

    // The blast button sets off the charges beside the dump: its guards die, the time bomb
    // keeps counting.
    engine.tap("ButtonController.BlastBomb");
    frames(2);
    for (const char* charge : {"Charge_1", "Charge_2"})
        EXPECT_FALSE(in(charge).activeSelf()) << charge;
    for (const char* guard : {"Guards/Guard_Dump_1", "Guards/Guard_Dump_2", "Guards/Guard_Dump_3"})
        EXPECT_LE(in(guard).getComponent<game::CharacterStats>()->health, 0) << guard;
    EXPECT_FALSE(bomb->blasted());
    EXPECT_TRUE(holder->activeInHierarchy());

    moveTo(kAmmoDump + Vec2{-18, 0});  // out of the blast's close reach
    blastWithPlayerAt(*bomb, kShortFuse);
    frames(2);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_GT(fps().hitPoints, 0);
    ASSERT_TRUE(point(3, 3).activeSelf()) << "the blast shows the next point";
    moveTo(kWarehouseBDoor);
    ASSERT_TRUE(point(4, 4).activeSelf());
    moveTo(kGate);
    EXPECT_FALSE(completed()) << "2 s after the chain's end";
    seconds(kPanelEnd);
    EXPECT_TRUE(completed());
    EXPECT_TRUE(completePanelShown());
    EXPECT_EQ(engine.prefs().getInt(game::pref::dogKey(1)), 1) << "mission 6 unlocks a dog";
}

TEST_F(DepotRun, MissionSixIsLostStandingAtTheTimeBomb) {
    load(6);
    throughBriefing();
    moveTo(kGate);
    moveTo(kAmmoDump);
    seconds(game::PointCollision::kBombDelay + 0.2f);
    GameObject* holder = engine.find("TimeBomb");
    ASSERT_TRUE(holder && holder->activeInHierarchy());
    engine.tap("ButtonController.BlastBomb");  // the dump's guards out of the way
    auto* bomb = holder->findChild("Bomb")->getComponent<game::Bomb>();
    bomb->timeRemaining = kShortFuse;
    blastWithPlayerAt(*bomb, kShortFuse);
    frames(2);
    expectDeathReload();
}

TEST_F(DepotRun, MissionNineIsWonThroughTheTerminalAndTheChargeOnTheFuelStore) {
    load(9);
    throughBriefing();
    fps().invulnerable = true;
    moveTo(kGate);
    moveTo(kOfficeDoor);
    ASSERT_TRUE(point(3, 3).activeSelf()) << "the terminal's point";
    auto* hack = point(3, 3).findChild("HackTerminal")->getComponent<game::HackSystem>();
    const Vec3 terminal = hack->transform().position();
    moveTo({terminal.x, terminal.z - 1.1f});
    face(0);
    seconds(kDeviceTime);
    EXPECT_FALSE(point(3, 3).activeSelf()) << "hacked: the chain moves on";
    GameObject& site = in("Chain/Leg_4/ChargeSite");
    ASSERT_TRUE(site.activeSelf());
    EXPECT_EQ(game::PointsCollection::Index.get(), 3);

    GameObject& plate = *site.findChild("PlantSite_Fuel");
    const Vec3 at = plate.transform().position();
    moveTo({at.x + 1.1f, at.z});
    face(-90);
    seconds(kDeviceTime);
    GameObject* planted = plate.findChild("PlantedBomb");
    ASSERT_TRUE(planted && planted->activeSelf()) << "planted";
    auto* charge = planted->getComponent<game::Bomb>();
    moveTo(kOfficeDoor);
    blastWithPlayerAt(*charge, charge->timeRemaining);
    frames(2);
    EXPECT_FALSE(plate.activeSelf()) << "the store's charge has blown";
    EXPECT_TRUE(site.findChild("FuelStoreFire")->activeSelf());
    ASSERT_TRUE(point(5, 5).activeSelf()) << "the way out";
    moveTo(kGate);
    seconds(kPanelEnd);
    EXPECT_TRUE(completed());
    EXPECT_TRUE(completePanelShown());
}

TEST_F(DepotRun, MissionNineIsLostStandingAtItsOwnCharge) {
    load(9);
    throughBriefing();
    fps().invulnerable = true;
    moveTo(kGate);
    moveTo(kOfficeDoor);
    GameObject& plate = in("Chain/Leg_4/ChargeSite/PlantSite_Fuel");
    auto* charge = plate.findChild("PlantedBomb")->getComponent<game::Bomb>();
    // Hacked and planted as in the win; the player stays at the store.
    const Vec3 terminal = point(3, 3).findChild("HackTerminal")->transform().position();
    moveTo({terminal.x, terminal.z - 1.1f});
    face(0);
    seconds(kDeviceTime);
    const Vec3 at = plate.transform().position();
    moveTo({at.x + 1.1f, at.z});
    face(-90);
    seconds(kDeviceTime);
    ASSERT_TRUE(charge->gameObject().activeSelf());
    fps().invulnerable = false;
    blastWithPlayerAt(*charge, charge->timeRemaining);
    frames(2);
    expectDeathReload();
}

TEST_F(DepotRun, EveryPlaceOfTheMissionsIsOnTheMeshAndReachableFromTheStart) {
    load(0);  // the scene as built, no mission on
    const auto& nav = *engine.system<engine::NavWorld>();
    struct Case {
        const char* name;
        Vec2 at;
    } const cases[] = {
        {"gate", kGate},
        {"ammunition dump", kAmmoDump},
        {"time bomb", kTimeBombAt},
        {"warehouse B door", kWarehouseBDoor},
        {"office door", kOfficeDoor},
        {"before the terminal", {kOffice.x, kOffice.y + kOfficeDepth / 2 - 1.4f}},
        {"before the charge site", {kFuelStore.x + kFuelWidth / 2 + 1.1f, kFuelStore.y}},
        {"start 9", kStart9.at},
    };
    const Vec3 start =
        director().PlayerStartingTransform[size_t(kStartMission6)]->transform().position();
    for (const Case& c : cases) {
        const Vec3 to{c.at.x, start.y, c.at.y};
        engine::NavMeshPath path;
        ASSERT_TRUE(nav.calculatePath(start, to, path)) << c.name;
        EXPECT_EQ(path.status(), engine::NavPathStatus::Complete) << c.name;
        ASSERT_FALSE(path.corners().empty()) << c.name;
        EXPECT_LT(Vec3::distance(path.corners().back(), to), 0.5f) << c.name;
    }
    EXPECT_LT(Vec2::distance(kTimeBombAt, kAmmoDump), game::Bomb::kCloseReach)
        << "a player standing at the dump is caught by its bomb";
    for (const Vec2& c : kCharges)
        EXPECT_GT(Vec2::distance(c, kAmmoDump), game::Bomb::kCloseReach + 3)
            << "the charges spare a player at the dump";
}

}  // namespace
}  // namespace content::world::env3depot
