// "Env-3"'s missions 3, 12 and 15 in the walled base: the environment and the root on, the rig
// on foot after the briefing, the start on the ground, the win through the real paths (rocket
// blasts on the tanks; the rig walked into the chain's points and stood at the injured
// hostage's spot; weapon hits on the tankers and cameras) and the loss by the player's death.
#include "content/world/Env3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <stdexcept>
#include <string>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Projectile.h"
#include "combat/ProjectileBlast.h"
#include "combat/WeaponEffects.h"
#include "content/missions/MissionEnd.h"
#include "content/testing/GameTest.h"
#include "content/world/Env3Base.h"
#include "content/world/Env3Missions.h"
#include "content/world/MissionTable.h"
#include "content/world/Worlds.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMeshPath.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/CameraPositioningAccordingToDialogue.h"
#include "missions/DialogueHandling.h"
#include "missions/EnemyTankCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/LackFixer.h"
#include "missions/PointCollision.h"
#include "missions/TempGameManager.h"

namespace content::world {
namespace {

using engine::GameObject;
using engine::Vec3;
namespace m3 = env3missions;

// Plays whole missions in the loaded scene, with helpers that find live objects by path, move the
// rig, click through the briefing and read the result. The parameterised test loads a mission,
// checks its briefing, loses it by death, waits for the reload, then wins it with the function in
// its MissionCase. Two further tests cover the walking mesh and the ground height where hostages
// are freed. The reload destroys the objects of the first run, so the helpers look things up again
// on each call, and callers must not keep a reference across it.
class Env3Test : public testing::GameTest {
public:
    void load(int level) {
        // The level has to be in the preferences before the scene loads. The extra frame at the
        // end lets the new objects run once before a test looks at them.
        engine.prefs().setInt("LevelSelected", level);
        registerWorlds(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow("Env-3"));
        frames(1);
    }
    GameObject& object(const std::string& path) {
        GameObject* g = engine.find(path);
        // A null result covers an inactive object as well as an absent one. ASSERT needs a void
        // function, so a helper that returns a reference throws, which fails the test with the
        // path in the message.
        if (!g) throw std::runtime_error("no active object " + path);
        return *g;
    }
    GameObject& player() {
        game::FPSPlayer* p = game::FPSPlayer::Instance.get();
        if (!p) throw std::runtime_error("no player rig");
        return p->gameObject();
    }
    float feet() {
        GameObject& p = player();
        // The transform is at the capsule's centre, so half its height is taken off to get the
        // soles.
        return p.transform().position().y -
               p.getComponent<game::FPSRigidBodyWalker>()->capsuleHalfHeight();
    }
    /// Stands the rig at `at` (its feet), as the director places it and a walk would leave it.
    void standAt(const Vec3& at) {
        object("Control").transform().setPosition(at);
        // Without this the rig would carry its old falling or walking speed into the new place.
        if (auto* body = player().getComponent<engine::Rigidbody>()) body->setVelocity({});
    }
    /// Presses the briefing's next control once each line is out, until the briefing ends.
    bool throughBriefing(int level) {
        const std::string ui = levelRootName(level) + "/BriefingUI";
        auto* d = object(ui + "/Briefing/Dialogue").getComponent<game::DialogueHandling>();
        return until(
            [&] {
                // Checked before d is touched, so the dialogue is no longer used once its UI is
                // gone. This is also the way out of the wait; otherwise it gives up after 40
                // seconds and returns false.
                if (!engine.find(ui)) return true;
                // The button shows only when a line is out, so pressing on sight advances one line
                // at a time.
                if (d->NextButtonObj && d->NextButtonObj->activeInHierarchy()) d->NextButton();
                return false;
            },
            40);
    }
    game::GameOverAndCompleteHandler& end() {
        return *game::GameOverAndCompleteHandler::Instance.get();
    }
    bool completed(int level) {
        // Both signs are needed: the panel shows that this run was won, the preference that the
        // win was stored, for example under "Level15Completed".
        return end().GameComplete && end().GameComplete->activeInHierarchy() &&
               engine.prefs().getInt("Level" + std::to_string(level) + "Completed") == 1;
    }
};

struct MissionCase {
    int level;
    size_t lines;  ///< of its briefing
    /// Wins the loaded mission through its real paths; returns within the seconds it waits.
    std::function<void(Env3Test&)> win;
    // GoogleTest finds this by name and uses it for the parameter in its messages; otherwise it
    // would print raw bytes.
    friend void PrintTo(const MissionCase& c, std::ostream* os) { *os << "mission " << c.level; }
};

void winTanks(Env3Test& t) {
    GameObject& tanks = t.object(levelRootName(3) + "/" + m3::kTanks);
    ASSERT_EQ(tanks.childCount(), 3u);
    // Looks the label up anew each time, so it reads what is on screen at the moment of the call.
    const auto text = [&] {
        return t.object(levelRootName(3) + "/Mission 3 Canvas/" + m3::kTankCount)
            .getComponent<engine::Text>()
            ->text;
    };
    EXPECT_EQ(text(), " 3 / 3");
    // A rocket bursting on each tank's hull in turn.
    std::vector<GameObject*> each;
    // The children are gathered first, so wrecking one cannot upset the walk through the list.
    for (size_t i = 0; i < tanks.childCount(); ++i)
        each.push_back(tanks.child(i));
    bool warned = false;
    for (GameObject* tank : each) {
        GameObject& rocket = t.engine.activeScene()->create("Rocket");
        // The burst is centred 1.2 m above the tank's origin, within the hull rather than at
        // ground level.
        rocket.transform().setPosition(tank->transform().position() + Vec3{0, 1.2f, 0});
        auto& burst = rocket.addComponent<game::Projectile>();
        // Runs the blast directly, without launching or flying the rocket, so aim and travel time
        // play no part.
        game::ProjectileBlast::run(burst, {}, warned);  // the launcher's rocket
        t.frames(1);
    }
    EXPECT_EQ(game::EnemyTankCount::TankCount.get(), 0);
    EXPECT_EQ(text(), " 0 / 3");
    // The count is already zero but the win comes later. This check must stand before the wait,
    // and the 3.5 seconds that follow outlast the three-second delay.
    EXPECT_FALSE(t.completed(3)) << "three seconds after the last tank";
    t.seconds(3.5f);
}

void winRescue(Env3Test& t) {
    const std::string root = levelRootName(12);
    // Fetched while she is still held: once freed she has no parent, and this path would no longer
    // find her.
    GameObject& girl = t.object(root + "/" + m3::kHeldHostages + "/" + m3::kGirl);
    for (const auto& at : m3::kRescuePoints) {
        // The points form a chain and are visited in array order. Three frames at each give the
        // physics time to report the contact.
        t.standAt({at.x, env3base::kGroundHeight, at.y});
        t.frames(3);
    }
    EXPECT_EQ(girl.parent(), nullptr) << "freed";
    EXPECT_FLOAT_EQ(girl.transform().position().y, game::PointCollision::kGirlHeight);
    EXPECT_FALSE(t.completed(12)) << "the healing is left";
    // Stand facing the injured hostage's spot: the reach ray heals him.
    t.standAt({m3::kInjuredAt.x, env3base::kGroundHeight, m3::kInjuredAt.y - 2.8f});
    t.seconds(4.5f);
    // Healing takes time: after 4.5 seconds the mission must still be open, and after 7 more, 11.5
    // in all, the caller expects it won.
    EXPECT_FALSE(t.completed(12));
    t.seconds(7);
}

void winTargets(Env3Test& t) {
    GameObject& targets = t.object(levelRootName(15) + "/" + m3::kTargets);
    ASSERT_EQ(targets.childCount(), 5u) << "three tankers and two cameras";
    EXPECT_EQ(game::CameraCount::Instance->Counter, 5);
    std::vector<GameObject*> each;
    for (size_t i = 0; i < targets.childCount(); ++i)
        each.push_back(targets.child(i));
    for (GameObject* target : each) {
        // Taken from the target's own object, as ImpactEffects works from the collider that was
        // hit. This holds tankers and cameras alike to having one there.
        auto* col = target->getComponent<engine::Collider>();
        ASSERT_NE(col, nullptr) << target->name();
        game::WeaponEffects::Instance->ImpactEffects(col, target->transform().position(), false,
                                                     false, {0, 1, 0});
        t.frames(1);
        EXPECT_FALSE(target->activeSelf()) << target->name() << " wrecked";
    }
    EXPECT_EQ(game::CameraCount::Instance->Counter, 0);
    // Gives the win time to follow the last target; the caller checks it straight afterwards.
    t.seconds(2.5f);
}

class Env3Missions : public Env3Test, public ::testing::WithParamInterface<MissionCase> {};

TEST_P(Env3Missions, StartsOnFootOnTheGroundAndIsWonThroughItsPathsAndLostByDeath) {
    const MissionCase& c = GetParam();
    const MissionRow* row = missionRow(c.level);
    ASSERT_NE(row, nullptr);
    ASSERT_EQ(row->scene, "Env-3");
    load(c.level);
    EXPECT_NE(engine.find("Env3"), nullptr);
    EXPECT_EQ(engine.find("Env1"), nullptr);
    EXPECT_NE(engine.find(levelRootName(c.level)), nullptr);
    EXPECT_EQ(engine.find("Level_6/BriefingUI"), nullptr) << "the other roots stay off";

    // Its briefing: a pose group of the briefing camera for each line.
    const std::string ui = levelRootName(c.level) + "/BriefingUI";
    auto* d = object(ui + "/Briefing/Dialogue").getComponent<game::DialogueHandling>();
    // One view group for each line: both sizes are compared with the same number, so adding a line
    // without a view fails here.
    EXPECT_EQ(d->Text.size(), c.lines);
    auto* poses =
        object(ui + "/CameraObjPos").getComponent<game::CameraPositioningAccordingToDialogue>();
    ASSERT_NE(poses, nullptr);
    EXPECT_EQ(poses->DialoguePositions.size(), c.lines);
    for (const auto& group : poses->DialoguePositions)
        EXPECT_TRUE(group && group->childCount() >= 1);

    // Lost: the player's death fades to black and loads the mission again.
    ASSERT_TRUE(throughBriefing(c.level));
    seconds(1);
    // A Ref turns null when its object is destroyed, so losing the old director shows that the
    // scene was really replaced. A path lookup could not tell the old one from the new.
    const engine::Ref<GameObject> before = &object("TempGameManager");
    game::FPSPlayer::Instance->ApplyDamage(10000);
    EXPECT_TRUE(until([&] { return !before; }, 4)) << "reloaded";
    // A loss must not be recorded as a win. It also shows that the 1 found at the end was written
    // by the second run.
    EXPECT_EQ(engine.prefs().getInt("Level" + std::to_string(c.level) + "Completed"), 0);
    frames(1);

    // The reload starts the mission from the beginning, briefing included, so it has to be clicked
    // through again.
    ASSERT_TRUE(throughBriefing(c.level));
    EXPECT_TRUE(game::TempGameManager::CutsceneOver.get());
    EXPECT_NE(engine.find("Control"), nullptr);
    EXPECT_EQ(engine.find("Rigs/Player"), nullptr) << "the sniper rig stays off";
    EXPECT_NE(engine.find("HUD Canvas"), nullptr) << "the briefing's end shows the HUD";

    // Placed at its start and standing there.
    const Vec3 s =
        object("PlayerStartingTransform_" + std::to_string(row->start)).transform().position();
    // Time for a badly placed rig to give itself away: in free fall at 9.81 m/s² it would drop
    // almost 5 m in this second, far beyond the 0.1 m allowed below.
    seconds(1);
    const Vec3 p = player().transform().position();
    // Only the ground plane is compared, because the player's position is its capsule's centre
    // while the start lies on the ground. Height is tested separately through feet().
    EXPECT_LT(std::hypot(p.x - s.x, p.z - s.z), 0.5f);
    EXPECT_NEAR(feet(), s.y, 0.1f) << "on the ground, not falling";

    auto* fixer = object(levelRootName(c.level) + "/LackFixer").getComponent<game::LackFixer>();
    // With too few entries the culling removes itself, as addLackFixer warns.
    EXPECT_GE(fixer->CombineObjs.size(), 2u);

    // A failed ASSERT inside win leaves only that function, so the completion check below still
    // runs.
    c.win(*this);
    EXPECT_TRUE(completed(c.level));
}

INSTANTIATE_TEST_SUITE_P(Missions, Env3Missions,
                         ::testing::Values(MissionCase{3, 3, winTanks},
                                           MissionCase{12, 2, winRescue},
                                           MissionCase{15, 2, winTargets}),
                         [](const auto& info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, hence "Mission3" and not the spaced form of PrintTo.
                             return "Mission" + std::to_string(info.param.level);
                         });

TEST_F(Env3Test, EveryStartAndMissionPlaceIsOnTheWalkingMeshAndReachedFromItsStart) {
    load(0);  // no mission: the map alone, baked
    auto& nav = *engine.system<engine::NavWorld>();
    for (int i = 0; i < kStartTransforms; ++i) {
        const Vec3 at =
            object("PlayerStartingTransform_" + std::to_string(i)).transform().position();
        // A start may lie up to half a metre from the mesh, which leaves room for the bake's
        // rounding.
        EXPECT_TRUE(nav.samplePosition(at, 0.5f)) << "start " << i;
    }
    // Each row is a walk between two map points given as x and z. The tanker rows end 3 m to one
    // side, since the truck itself stands on its place, and the row for the injured hostage ends
    // where winRescue stands.
    struct Case {
        const char* name;
        engine::Vec2 from, to;
    } const cases[] = {
        {"3: the first tank", m3::kTanksPlace.at, m3::kTankAt[0]},
        {"3: the second tank", m3::kTanksPlace.at, m3::kTankAt[1]},
        {"3: the third tank", m3::kTanksPlace.at, m3::kTankAt[2]},
        {"12: the gate", m3::kRescuePlace.at, m3::kRescuePoints[0]},
        {"12: the pen's gate", m3::kRescuePoints[0], m3::kRescuePoints[1]},
        {"12: before the injured", m3::kRescuePoints[1], m3::kInjuredAt - engine::Vec2{0, 2.8f}},
        {"15: the depot's tanker", m3::kTargetsPlace.at, m3::kTankerAt[0] + engine::Vec2{0, -3}},
        {"15: the apron's tanker", m3::kTargetsPlace.at, m3::kTankerAt[1] + engine::Vec2{-3, 0}},
        {"15: the hangar's tanker", m3::kTargetsPlace.at, m3::kTankerAt[2] + engine::Vec2{-3, 0}},
    };
    // Only the shape's heights are needed here, so this terrain is not built into the scene.
    const env::Terrain ground(env3Shape());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Vec3 from = ground.onGround(c.from.x, c.from.y), to = ground.onGround(c.to.x, c.to.y);
        engine::NavMeshPath path;
        ASSERT_TRUE(nav.calculatePath(from, to, path));
        // A path may be found and yet stop short of its goal, so success alone is not enough.
        EXPECT_EQ(path.status(), engine::NavPathStatus::Complete);
        // Must come before back(), which is undefined on an empty list.
        ASSERT_FALSE(path.corners().empty());
        // The end is moved onto the mesh, so it may differ slightly from the requested point.
        EXPECT_LT(Vec3::distance(path.corners().back(), to), 0.6f);
    }
}

TEST(Env3Ground, TheGirlIsFreedWhereTheGroundIsAtHerHeight) {
    // Needs no scene. A freed girl is put at the fixed height kGirlHeight, so reshaping the
    // terrain at these places would leave her floating or sunk; this check fails first.
    const env::Terrain ground(env3Shape());
    for (const auto& at : m3::kHostagesAt)
        EXPECT_NEAR(ground.heightAt(at.x, at.y), game::PointCollision::kGirlHeight, 1e-4f);
}

}  // namespace
}  // namespace content::world
