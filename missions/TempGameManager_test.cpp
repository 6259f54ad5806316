// The level director: its wake set-up by mission number (environment, root, rigs, the common
// steps), the delayed placement with and without the teleport-and-view component, and the
// rows whose references are missing.
#include "missions/TempGameManager.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "combat/MovePlayerAndCamera.h"
#include "content/testing/GameTest.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/MarkerHud.h"
#include "missions/TutorialHandling.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

using engine::GameObject;
using engine::Vec3;

// Differs from kActiveRange (40), so a range that is still 7 shows that the set-up did not reach
// its last step.
constexpr float kUntouchedRange = 7;  ///< the soldiers' range before the scene wakes
// Entries 0 to 19, as many as the placement table can ask for.
constexpr int kStarts = 20;
constexpr int kPositions = 30;

/// Start transform i: distinct coordinates (its y and z carry the hand-over's view) and turn.
Vec3 startAt(int i) {
    // Start 11, for example, is {33, 3.75, 31}. Since no two starts share a position, a rig placed
    // at the wrong entry fails the check.
    return {3.0f * float(i), 1 + 0.25f * float(i), 20 + float(i)};
}
// All at z -20, while the start transforms begin at z 20, so the two lists cannot be confused.
// Entry 22 is {66, 0, -20}.
Vec3 fixedAt(int i) {
    return {3.0f * float(i), 0, -20};
}

// Builds a complete mission scene around one director. The pointers are not owned and are filled
// by load(), so a test calls it first; a second load() replaces them all.
class DirectorFixture : public content::testing::GameTest {
protected:
    TempGameManager* director = nullptr;
    std::array<GameObject*, 6> envs{};
    // Indexed by mission number, so slot 0 stays empty and the array has one slot more than there
    // are missions. Roots that load() does not create stay null.
    std::array<GameObject*, TempGameManager::kMissions + 1> roots{};
    GameObject* rigs = nullptr;  ///< the rigs' scene parent, away from the origin
    GameObject* control = nullptr;
    GameObject* sniper = nullptr;
    engine::Camera* sniperCamera = nullptr;
    engine::MarkerHud* markers = nullptr;
    MovePlayerAndCamera* mover = nullptr;

    /// Loads the scene with mission `n`; `withMover` gives it a live teleport-and-view
    /// component (on an inactive object, so that it never moves the rig itself).
    bool load(int n, bool withMover, bool keepKey = true,
              const std::function<void(TempGameManager&)>& change = {}) {
        // Without `keepKey` the preference is left exactly as the test prepared it, and `n` is not
        // used.
        if (keepKey) engine.prefs().setInt("LevelSelected", n);
        // This value and the two below deliberately differ from what awake() sets, so that each of
        // its common steps leaves a visible change.
        EnemyAI::ActiveRange = kUntouchedRange;
        TempGameManager::CutsceneOver = true;
        engine.time().setFixedDeltaTime(0.02f);
        return scene([&](engine::Scene& s) {
            GameObject& canvas = s.create(std::string(object::kMarkerCanvas));
            markers = &canvas.addComponent<engine::MarkerHud>();
            for (int i = 0; i < 6; ++i) {
                envs[size_t(i)] = &s.create("Env" + std::to_string(i + 1));
                envs[size_t(i)]->setActive(false);
            }
            rigs = &s.create("Rigs");
            // With the parent away from the origin, world and local positions of the rigs differ,
            // so a placement that mixes them up is noticed.
            rigs->transform().setPosition({100, 0, 100});
            control = &s.create("Control", rigs);
            // The rig's first child, which the placement of mission 1 moves in place of the rig.
            s.create("Body", control);
            sniper = &s.create("ControlSniper", rigs);
            GameObject& first = s.create("Sniper Body", sniper);
            // Must be created before the camera: handOverMarkers() looks for the camera as the
            // second child of the rig's first child.
            s.create("Arms", &first);
            sniperCamera = &s.create("Sniper Camera", &first).addComponent<engine::Camera>();
            GameObject& moverObj = s.create("Mover");
            moverObj.setActive(false);
            mover = &moverObj.addComponent<MovePlayerAndCamera>();
            GameObject& dir = s.create("Director");
            // The object stays off while its fields are filled, because awake() reads them as soon
            // as it becomes active.
            dir.setActive(false);
            director = &dir.addComponent<TempGameManager>();
            director->Control = control;
            director->ControlSniper = sniper;
            director->Env1 = envs[0];
            director->Env2 = envs[1];
            director->Env3 = envs[2];
            director->Env4 = envs[3];
            director->Env5 = envs[4];
            director->Env6 = envs[5];
            for (int i = 0; i < kStarts; ++i) {
                GameObject& t = s.create("PlayerStartingTransform_" + std::to_string(i));
                t.transform().setPosition(startAt(i));
                // Each start is turned 10 degrees further than the one before, so the rotation
                // identifies the entry as well as the position does.
                t.transform().setLocalEulerAngles({0, 10.0f * float(i), 0});
                director->PlayerStartingTransform.push_back(&t);
            }
            for (int i = 0; i < kPositions; ++i)
                director->Player_Positions_AcordToLevel.push_back(fixedAt(i));
            // Only some missions get a root. The others, such as mission 5, run with an unset
            // field, which must not disturb their remaining steps.
            for (int m : {1, 4, 10, 11, 13, 21, 23, 24, 30}) {
                roots[size_t(m)] = &s.create("Level_" + std::to_string(m));
                roots[size_t(m)]->setActive(false);
            }
            director->Level_1 = roots[1];
            director->Level_4 = roots[4];
            director->Level_10 = roots[10];
            director->Level_11 = roots[11];
            director->Level_13 = roots[13];
            director->Level_21 = roots[21];
            director->Level_23 = roots[23];
            director->Level_24 = roots[24];
            director->Level_30 = roots[30];
            // Registered by hand, since the component sits on an inactive object.
            if (withMover) MovePlayerAndCamera::Instance = mover;
            // Applied before the director is activated, so that awake() already sees the altered
            // fields.
            if (change) change(*director);
            dir.setActive(true);
        });
    }

    // Checks world position and local rotation, the same pair that the director copies. The dot
    // product is compared by its absolute value because a quaternion and its negative describe the
    // same turn.
    static void expectPlacedAt(const GameObject& x, int entry) {
        EXPECT_NEAR((x.transform().position() - startAt(entry)).length(), 0, 1e-3f)
            << x.name() << " at start " << entry;
        const engine::Quat want = engine::Quat::euler({0, 10.0f * float(entry), 0});
        EXPECT_NEAR(std::abs(engine::Quat::dot(x.transform().localRotation(), want)), 1, 1e-4f)
            << x.name() << " turned as start " << entry;
    }
};

/// What the placement does, one side of a row.
enum class Put { Nothing, RigChild, Rig, Sniper, HandOver };
// One expected outcome. The default, Nothing, means that neither rig moves and no request reaches
// the component.
struct Placed {
    Put put = Put::Nothing;
    int entry = 0;
    float yaw = 0, pitch = 0;  ///< hand-over only: what the component is handed
};

// One mission with its expected results, written out as numbers and not read from the director's
// own tables. For hand-overs they follow from startAt(): mission 11 uses entry 11 with z 31 and y
// 3.75, giving yaw 31 and pitch 3.75. Mission 13 uses entry 12 with y 4, giving pitch -20 - 4 =
// -24. Mission 5 uses entry 4 with z 24, giving yaw 24 + 200 = 224.
struct DirectorCase {
    int mission;
    int env;      ///< 1 to 6; 0: none
    bool pathA;   ///< both rigs off; else the player rig on and out of its parent
    float delay;  ///< s until the placement; 0: none
    Placed present, absent;
    float yaw = 0;      ///< missions 21 to 30: the rig's yaw
    int position = -1;  ///< missions 21 to 30: the position entry
};

void PrintTo(const DirectorCase& c, std::ostream* os) {
    *os << "mission " << c.mission;
}

// The hand-over numbers come from the start transform's coordinates: y = 1 + i/4, z = 20 + i.
const DirectorCase kCases[] = {
    {0, 0, false, 0, {}, {}},
    {1, 1, true, 1, {Put::RigChild, 0}, {Put::Sniper, 0}},
    {4, 2, false, 1, {Put::Rig, 7}, {Put::Rig, 7}},
    {10, 1, false, 2, {Put::Rig, 10}, {Put::Sniper, 10}},
    {11, 1, true, 1, {Put::HandOver, 11, 31, 3.75f}, {Put::Sniper, 11}},
    {13, 2, true, 1, {Put::HandOver, 12, 32, -24}, {Put::Sniper, 12}},
    {5, 2, true, 1, {Put::HandOver, 4, 224, -2}, {Put::Sniper, 4}},
    {21, 2, false, 0, {}, {}, 180, 20},
    {23, 6, false, 0, {}, {}, 0, 22},
    {24, 1, false, 0, {}, {}, 459.5f, 23},
    {31, 0, false, 0, {}, {}},
};

// The parameter pairs a row with a flag that says whether the teleport-and-view component is live.
class DirectorTable : public DirectorFixture,
                      public ::testing::WithParamInterface<std::tuple<DirectorCase, bool>> {};

// Checks the state right after wake first, then lets time pass across the placement delay and
// checks what moved. Positions are recorded between the two parts, so the second one sees only
// what the placement did.
TEST_P(DirectorTable, SetsUpAndPlacesTheMission) {
    const auto& [c, withMover] = GetParam();
    ASSERT_TRUE(load(c.mission, withMover));
    const bool inRange = c.mission >= 1 && c.mission <= TempGameManager::kMissions;

    // The common steps, whatever the number.
    EXPECT_EQ(TempGameManager::Instance.get(), director);
    EXPECT_FALSE(TempGameManager::CutsceneOver);
    EXPECT_FLOAT_EQ(engine.time().fixedDeltaTime(), TempGameManager::kFixedStep);
    EXPECT_EQ(engine.time().targetFrameRate(), TempGameManager::kFrameRate);
    EXPECT_EQ(TutorialHandling::Instance.get(), nullptr);
    EXPECT_FLOAT_EQ(EnemyAI::ActiveRange,
                    inRange ? TempGameManager::kActiveRange : kUntouchedRange);

    // Also proves that no other environment was switched on; with `env` 0 all six must stay off.
    for (int e = 1; e <= 6; ++e)
        EXPECT_EQ(envs[size_t(e - 1)]->activeSelf(), e == c.env) << "Env" << e;
    for (size_t m = 1; m < roots.size(); ++m) {
        if (!roots[m]) continue;
        EXPECT_EQ(roots[m]->activeSelf(), int(m) == c.mission) << "root " << m;
    }

    const Vec3 rigWas{100, 0, 100};
    if (c.mission >= 1 && c.mission <= TempGameManager::kPlacedMissions) {
        // On path A both rigs are off and the player rig keeps its parent. On path B both are on:
        // the director switches on the player rig, while the sniper rig simply keeps the state it
        // was created with.
        EXPECT_EQ(control->activeSelf(), !c.pathA);
        EXPECT_EQ(sniper->activeSelf(), !c.pathA);
        EXPECT_EQ(control->parent() == nullptr, !c.pathA) << "path B lifts the rig out";
    } else if (c.position >= 0) {
        EXPECT_TRUE(control->activeSelf());
        EXPECT_EQ(control->parent(), nullptr);
        // World position, so it holds only if the list's entry was not taken relative to the old
        // parent at {100, 0, 100}.
        EXPECT_NEAR((control->transform().position() - fixedAt(c.position)).length(), 0, 1e-3f);
        // Comparing quaternions makes whole turns irrelevant: a yaw of 459.5 matches 99.5.
        const engine::Quat want = engine::Quat::euler({0, c.yaw, 0});
        EXPECT_NEAR(std::abs(engine::Quat::dot(control->transform().localRotation(), want)), 1,
                    1e-4f);
    } else {
        // Missions 0 and 31 must leave the rig under its parent and in its place.
        EXPECT_EQ(control->parent(), rigs);
        EXPECT_NEAR((control->transform().position() - rigWas).length(), 0, 1e-3f);
    }

    // Placement: not yet just before its time, done just after.
    const Placed& p = withMover ? c.present : c.absent;
    const Vec3 childWas = control->child(0)->transform().position();
    const Vec3 controlWas = control->transform().position();
    const Vec3 sniperWas = sniper->transform().position();
    // Brackets the delay: for mission 10, with 2 s, nothing has moved at 1.9 s and the placement
    // is done at 2.1 s.
    if (c.delay > 0) {
        seconds(c.delay - 0.1f);
        EXPECT_NEAR((control->transform().position() - controlWas).length(), 0, 1e-4f);
        EXPECT_NEAR((sniper->transform().position() - sniperWas).length(), 0, 1e-4f);
        EXPECT_FALSE(mover->MovePlayer1);
    }
    seconds(0.2f);
    switch (p.put) {
        case Put::Nothing:
            EXPECT_NEAR((control->transform().position() - controlWas).length(), 0, 1e-4f);
            EXPECT_NEAR((sniper->transform().position() - sniperWas).length(), 0, 1e-4f);
            EXPECT_FALSE(mover->MovePlayer1);
            break;
        case Put::RigChild:
            expectPlacedAt(*control->child(0), p.entry);
            // The child was moved on its own; the rig above it must not have followed.
            EXPECT_NEAR((control->transform().position() - controlWas).length(), 0, 1e-4f);
            break;
        case Put::Rig:
            expectPlacedAt(*control, p.entry);
            break;
        case Put::Sniper:
            // The sniper rig is placed even where path A switched it off, as in mission 1 without
            // the component.
            expectPlacedAt(*sniper, p.entry);
            EXPECT_NEAR((control->child(0)->transform().position() - childWas).length(), 0, 1e-4f);
            break;
        case Put::HandOver:
            // Only the request is checked. The component's object is inactive and never carries it
            // out, so the rig must still be where it was.
            EXPECT_TRUE(mover->MovePlayer1);
            EXPECT_EQ(mover->movePos.get(),
                      director->PlayerStartingTransform[size_t(p.entry)].get());
            EXPECT_NEAR(mover->moveCamYaw, p.yaw, 1e-4f);
            EXPECT_NEAR(mover->moveCamPitch, p.pitch, 1e-4f);
            EXPECT_NEAR((control->transform().position() - controlWas).length(), 0, 1e-4f);
            break;
    }
    // In all other outcomes, including those with a live component, the director must not ask for
    // a move.
    if (p.put != Put::HandOver) {
        EXPECT_FALSE(mover->MovePlayer1);
    }
}

// Gives names such as Mission11WithMover. A mission may therefore appear only once in kCases, or
// two tests would share a name.
std::string caseName(const ::testing::TestParamInfo<DirectorTable::ParamType>& info) {
    return "Mission" + std::to_string(std::get<0>(info.param).mission) +
           (std::get<1>(info.param) ? "WithMover" : "WithoutMover");
}

// Every row runs with and without the component: 11 rows give 22 tests.
INSTANTIATE_TEST_SUITE_P(Missions, DirectorTable,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         caseName);

using DirectorTest = DirectorFixture;

TEST_F(DirectorTest, AMissingKeySetsUpNothingAndSaysNothing) {
    // The key is deleted before the load, which is told not to write it again.
    engine.prefs().deleteKey("LevelSelected");
    // Cleared so that only lines from this load can match the check below.
    engine.log().clear();
    ASSERT_TRUE(load(0, false, false));
    EXPECT_FALSE(engine.log().contains("TempGameManager"));
    EXPECT_FLOAT_EQ(EnemyAI::ActiveRange, kUntouchedRange);
    for (GameObject* env : envs)
        EXPECT_FALSE(env->activeSelf());
}

TEST_F(DirectorTest, AnUnusableNumberIsNamedInAnInfoLine) {
    ASSERT_TRUE(load(31, false));
    EXPECT_TRUE(engine.log().contains("mission 31"));
}

// Mission 14 uses environment 1, path B and, without the component, entry 13 for the player rig
// itself. All of that must happen although there is no root to switch on.
TEST_F(DirectorTest, AnUnassignedRootStillGetsItsEnvironmentRigsPlacementAndRange) {
    ASSERT_TRUE(load(14, false, true, [](TempGameManager& d) { d.Level_14 = nullptr; }));
    EXPECT_TRUE(envs[0]->activeSelf());
    EXPECT_TRUE(control->activeSelf());
    EXPECT_FLOAT_EQ(EnemyAI::ActiveRange, TempGameManager::kActiveRange);
    // Just past the 1 s placement delay.
    seconds(1.1f);
    expectPlacedAt(*control, 13);
}

// The two gaps show at different times: the environment is missed at wake, the sniper rig only
// when the placement runs, because path B does not need it earlier.
TEST_F(DirectorTest, MissingReferencesAreNamedAndOnlyTheirStepsSkipped) {
    ASSERT_TRUE(load(2, false, true, [](TempGameManager& d) {
        d.Env1 = nullptr;
        d.ControlSniper = nullptr;  // the absent column places the sniper rig at entry 1
    }));
    EXPECT_TRUE(engine.log().contains("Env1 unset for mission 2"));
    EXPECT_TRUE(control->activeSelf()) << "the rig step still runs";
    EXPECT_EQ(control->parent(), nullptr);
    seconds(1.1f);
    EXPECT_TRUE(engine.log().contains("ControlSniper unset for mission 2"));
    EXPECT_FLOAT_EQ(EnemyAI::ActiveRange, TempGameManager::kActiveRange);
}

TEST_F(DirectorTest, ShortListsAreNamedAndTheirStepsSkipped) {
    // Cut to 19, the list ends at entry 18, while mission 20 needs entry 19.
    ASSERT_TRUE(
        load(20, false, true, [](TempGameManager& d) { d.PlayerStartingTransform.resize(19); }));
    seconds(1.1f);
    EXPECT_TRUE(engine.log().contains("PlayerStartingTransform 19 unset for mission 20"));

    // Cut to 29, the list ends at entry 28, while mission 30 needs entry 29. The rig has already
    // left its parent when the position is looked up, so that step still counts as done.
    ASSERT_TRUE(load(30, false, true,
                     [](TempGameManager& d) { d.Player_Positions_AcordToLevel.resize(29); }));
    EXPECT_TRUE(engine.log().contains("no entry 29 for mission 30"));
    EXPECT_TRUE(envs[3]->activeSelf()) << "Env4 still on";
    EXPECT_EQ(control->parent(), nullptr);
}

TEST_F(DirectorTest, AnActiveSniperRigTakesOverTheMarkers) {
    ASSERT_TRUE(load(2, false));
    // The hand-over belongs to the delayed placement, so right after wake the display has no
    // camera yet.
    EXPECT_EQ(markers->playerCamera.get(), nullptr);
    seconds(1.1f);
    EXPECT_EQ(markers->playerCamera.get(), sniperCamera);
    // The display follows the rig's root, not the child that carries the camera.
    EXPECT_EQ(markers->player.get(), sniper);
}

TEST_F(DirectorTest, AnInactiveSniperRigLeavesTheMarkers) {
    ASSERT_TRUE(load(1, false));  // path A switches it off
    seconds(1.1f);
    EXPECT_EQ(markers->playerCamera.get(), nullptr);
}

TEST_F(DirectorTest, TheListenerIsTurnedUp) {
    auto* audio = engine.system<engine::AudioSystem>();
    ASSERT_NE(audio, nullptr);
    audio->setListenerVolume(0.25f);
    // Mission 0 sets nothing up, which shows that the volume is one of the common steps.
    ASSERT_TRUE(load(0, false));
    EXPECT_FLOAT_EQ(audio->listenerVolume(), 1);
}

TEST_F(DirectorTest, TheUncalledOperations) {
    // Mission 0 keeps the director's own set-up away from the rigs and environments, so the
    // changes checked here come from the direct calls.
    ASSERT_TRUE(load(0, false, true, [](TempGameManager& d) {
        d.ControlSniper->transform().setLocalEulerAngles({10, 20, 30});
    }));
    director->SniperRotate();
    EXPECT_NEAR(
        std::abs(engine::Quat::dot(sniper->transform().localRotation(), engine::Quat::identity())),
        1, 1e-5f);

    GameObject& templ = engine.activeScene()->create("Env Template");
    templ.setActive(false);
    GameObject& parent = engine.activeScene()->create("Env Parent");
    // Moved and scaled by 2, so that a copy left at the world origin or given a world scale of 1
    // would fail the local checks below.
    parent.transform().setPosition({5, 0, 5});
    parent.transform().setLocalScale({2, 2, 2});
    director->InstantiateEnv3 = &templ;
    director->Env3Parent = &parent;
    director->Env3Instantiation();
    // An assertion that ends the test, because the next line follows the pointer to the first
    // child.
    ASSERT_EQ(parent.childCount(), 1u);
    const GameObject& made = *parent.child(0);
    EXPECT_NEAR(made.transform().localPosition().length(), 0, 1e-5f);
    EXPECT_NEAR((made.transform().localScale() - Vec3{1, 1, 1}).length(), 0, 1e-5f);

    director->Env4Instantiation();  // unset: a log line, nothing made
    EXPECT_TRUE(engine.log().contains("InstantiateEnv4 unset"));
}

}  // namespace
}  // namespace game
