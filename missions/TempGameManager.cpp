/*
 * Sets up a mission scene from the mission number stored in the preferences, using constant tables
 * that are indexed by that number. On waking it applies the settings common to all numbers, then
 * takes one of two paths. Missions 1 to 20 switch on their environment and root, prepare the rigs
 * and schedule RotatePlayer by name, which later places a rig or hands the move to
 * MovePlayerAndCamera. Missions 21 to 30 are turned and positioned at once. An unset reference
 * costs only its own step, normally with a warning, while the remaining steps still run.
 */
#include "missions/TempGameManager.h"

#include <array>

#include "combat/MovePlayerAndCamera.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/MarkerHud.h"
#include "missions/MissionNames.h"
#include "missions/TutorialHandling.h"
#include "shell/ShellNames.h"

namespace game {

// Shared by the whole class; awake() points it at the director of the scene being loaded.
engine::ClassWide<engine::Ref<TempGameManager>> TempGameManager::Instance;
engine::ClassWide<bool> TempGameManager::CutsceneOver{false};

namespace {

using Director = TempGameManager;
using ObjectField = engine::Ref<engine::GameObject> Director::*;

// Entry n - 1 holds the field of mission n, so the order is the mapping. All kMissions entries
// must be present: a missing one would be a null member pointer, which may not be followed.
constexpr ObjectField kLevels[Director::kMissions] = {
    &Director::Level_1,  &Director::Level_2,  &Director::Level_3,  &Director::Level_4,
    &Director::Level_5,  &Director::Level_6,  &Director::Level_7,  &Director::Level_8,
    &Director::Level_9,  &Director::Level_10, &Director::Level_11, &Director::Level_12,
    &Director::Level_13, &Director::Level_14, &Director::Level_15, &Director::Level_16,
    &Director::Level_17, &Director::Level_18, &Director::Level_19, &Director::Level_20,
    &Director::Level_21, &Director::Level_22, &Director::Level_23, &Director::Level_24,
    &Director::Level_25, &Director::Level_26, &Director::Level_27, &Director::Level_28,
    &Director::Level_29, &Director::Level_30};

// Pairs a field with its name so that a warning can say which reference is unset.
struct EnvironmentField {
    ObjectField field;
    const char* name;
};
constexpr EnvironmentField kEnvironments[] = {{&Director::Env1, "Env1"}, {&Director::Env2, "Env2"},
                                              {&Director::Env3, "Env3"}, {&Director::Env4, "Env4"},
                                              {&Director::Env5, "Env5"}, {&Director::Env6, "Env6"}};

// A template and the parent for its copy stand in one row, so that one index picks both.
struct InstantiationFields {
    ObjectField templ, parent;
};
constexpr InstantiationFields kInstantiations[] = {
    {&Director::InstantiateEnv1, &Director::Env1Parent},
    {&Director::InstantiateEnv2, &Director::Env2Parent},
    {&Director::InstantiateEnv3, &Director::Env3Parent},
    {&Director::InstantiateEnv4, &Director::Env4Parent}};

/// How missions 1 to 20 treat the rigs at wake: A switches both off (the mission root brings
/// its own), B switches the player rig on and lifts it out of its parent.
enum class RigPath { A, B };

struct PlacedRow {
    int environment;  ///< 1 to 3
    RigPath path;
    float delay;  ///< s before RotatePlayer
};
constexpr float kShort = Director::kPlacementDelay, kLong = Director::kLongPlacementDelay;
// Row n - 1 belongs to mission n. Mission 4, for example, reads {2, B, kShort}: Env2 goes on, the
// player rig goes on and leaves its parent, and the placement follows after 1 s. Mission 10 is the
// one row with the long delay of 2 s.
constexpr std::array<PlacedRow, Director::kPlacedMissions> kPlacedRows = {{
    {1, RigPath::A, kShort}, {1, RigPath::B, kShort}, {3, RigPath::B, kShort},
    {2, RigPath::B, kShort}, {2, RigPath::A, kShort}, {3, RigPath::B, kShort},
    {2, RigPath::B, kShort}, {2, RigPath::A, kShort}, {3, RigPath::B, kShort},
    {1, RigPath::B, kLong},  {1, RigPath::A, kShort}, {3, RigPath::B, kShort},
    {2, RigPath::A, kShort}, {1, RigPath::B, kShort}, {3, RigPath::B, kShort},
    {1, RigPath::A, kShort}, {2, RigPath::A, kShort}, {1, RigPath::B, kShort},
    {2, RigPath::A, kShort}, {2, RigPath::B, kShort},
}};

struct FixedRow {
    int environment;  ///< 1 to 6
    float yaw;        ///< degrees, used as it stands (above 360 too)
};
// Row n - 21 belongs to mission n: mission 24 reads row 3, environment 1 with a yaw of 459.5,
// which faces the same way as 99.5.
constexpr std::array<FixedRow, Director::kMissions - Director::kPlacedMissions> kFixedRows = {{
    {2, 180},
    {4, 357.869f},
    {6, 0},
    {1, 459.5f},
    {2, 497.41f},
    {4, 376.817f},
    {5, 395.481f},
    {1, 335.08f},
    {2, 192.93f},
    {4, 94.094f},
}};

/// What the placement does with a start transform.
enum class Placement {
    RigChild,  ///< the player rig's first child goes there
    Rig,       ///< the player rig goes there
    Sniper,    ///< the sniper-position rig goes there
    HandOver,  ///< the teleport-and-view component moves the player there
};
// One placement instruction. For a hand-over the view angles are taken from the start's position
// coordinates, z for yaw and y for pitch, and not from its rotation.
struct Step {
    Placement placement;
    int entry;  ///< of PlayerStartingTransform
    // Hand-over only: yaw = z + yawOffset; pitch = pitchBase + pitchSign * y.
    float yawOffset = 0, pitchSign = -1, pitchBase = 0;
};
// Which of the two steps applies is decided when RotatePlayer runs, not at wake.
struct PlacementRow {
    Step present;  ///< MovePlayerAndCamera live
    Step absent;
};
// Row n - 1 belongs to mission n, but the entry cannot be derived from the number: mission 4 uses
// entry 7, and mission 12 uses 11 or 12 depending on the column. HandOver may stand only in the
// `present` column, because RotatePlayer follows the component pointer there without testing it.
// The HandOver rows are missions whose rigs were both switched off at wake.
constexpr std::array<PlacementRow, Director::kPlacedMissions> kPlacementRows = {{
    {{Placement::RigChild, 0}, {Placement::Sniper, 0}},
    {{Placement::Rig, 1}, {Placement::Sniper, 1}},
    {{Placement::Rig, 2}, {Placement::Sniper, 2}},
    {{Placement::Rig, 7}, {Placement::Rig, 7}},
    {{Placement::HandOver, 4, 200}, {Placement::Sniper, 4}},
    {{Placement::Rig, 5}, {Placement::Sniper, 5}},
    {{Placement::Rig, 6}, {Placement::Sniper, 6}},
    {{Placement::HandOver, 8, 200}, {Placement::Sniper, 8}},
    {{Placement::Rig, 8}, {Placement::Rig, 8}},
    {{Placement::Rig, 10}, {Placement::Sniper, 10}},
    {{Placement::HandOver, 11, 0, 1}, {Placement::Sniper, 11}},
    {{Placement::Rig, 11}, {Placement::Sniper, 12}},
    {{Placement::HandOver, 12, 0, -1, -20}, {Placement::Sniper, 12}},
    {{Placement::Rig, 13}, {Placement::Rig, 13}},
    {{Placement::Rig, 14}, {Placement::Sniper, 15}},
    {{Placement::HandOver, 0}, {Placement::Sniper, 0}},
    {{Placement::HandOver, 16}, {Placement::Sniper, 16}},
    {{Placement::Rig, 17}, {Placement::Sniper, 17}},
    {{Placement::HandOver, 18}, {Placement::Sniper, 18}},
    {{Placement::Rig, 19}, {Placement::Sniper, 19}},
}};

/// X takes S's world position and S's local rotation.
void place(engine::GameObject& x, const engine::GameObject& s) {
    // The position is world space but the rotation is local, so `x` faces as `s` does only if
    // their parents are turned alike.
    x.transform().setPosition(s.transform().position());
    x.transform().setLocalRotation(s.transform().localRotation());
}

}  // namespace

// The names registered here are what calls by name rely on: "RotatePlayer" must match the string
// that setUpPlacedMission() passes to invoke().
void TempGameManager::reflect(engine::Reflector<TempGameManager>& r) {
    r.method("enemyBudget", &TempGameManager::enemyBudget)
        .method("ActivateLevel", &TempGameManager::ActivateLevel)
        .method("RotatePlayer", &TempGameManager::RotatePlayer)
        .method("SniperRotate", &TempGameManager::SniperRotate)
        .method("Env1Instantiation", &TempGameManager::Env1Instantiation)
        .method("Env2Instantiation", &TempGameManager::Env2Instantiation)
        .method("Env3Instantiation", &TempGameManager::Env3Instantiation)
        .method("Env4Instantiation", &TempGameManager::Env4Instantiation)
        .field("WheelDust", &TempGameManager::WheelDust);
}

// The common settings come before the mission number is looked at, so they apply even when the
// number is unusable. The soldiers' range is the exception: it is set at the end, which only
// missions 1 to 30 reach.
void TempGameManager::awake() {
    Instance = this;
    timeControl().setFixedDeltaTime(kFixedStep);
    CutsceneOver = false;  // a level starts with its briefing
    timeControl().setTargetFrameRate(kFrameRate);
    if (auto* audio = engine().system<engine::AudioSystem>()) audio->setListenerVolume(1);
    TutorialHandling::Instance = nullptr;  // a tutorial of this scene registers when it starts
    Instance = this;

    const int n = mission();
    if (n >= 1 && n <= kPlacedMissions) {
        setUpPlacedMission(n);
    } else if (n > kPlacedMissions && n <= kMissions) {
        setUpFixedMission(n);
    } else {
        // A missing key returns silently; a stored number outside the range, such as 31, leaves a
        // log line.
        if (prefs().hasKey(pref::kLevelSelected))
            log().info("TempGameManager: mission {0} is none of 1 to {1}: nothing to set up", n,
                       kMissions);
        return;
    }
    EnemyAI::ActiveRange = kActiveRange;
}

// Read from the preferences on each call and not cached, so the delayed RotatePlayer uses the
// number stored at that moment.
int TempGameManager::mission() const {
    return prefs().getInt(pref::kLevelSelected);
}

// Null covers two cases, a number out of range and a field that was never set, so callers need a
// single test.
engine::GameObject* TempGameManager::level(int n) const {
    if (n < 1 || n > kMissions) return nullptr;
    return (this->*kLevels[n - 1]).get();
}

engine::GameObject* TempGameManager::environment(int n) const {
    if (n < 1 || n > int(std::size(kEnvironments))) return nullptr;
    return (this->*kEnvironments[n - 1].field).get();
}

// Returns the field itself so that it can be assigned. Unlike level() it does not check the range:
// `n` must be 1 to kMissions.
engine::Ref<engine::GameObject>& TempGameManager::levelField(int n) {
    return this->*kLevels[size_t(n - 1)];
}

// The same precondition holds here: `n` must be 1 to 6.
engine::Ref<engine::GameObject>& TempGameManager::environmentField(int n) {
    return this->*kEnvironments[size_t(n - 1)].field;
}

// An unset root is passed over without a warning, unlike the references that go through
// required().
void TempGameManager::ActivateLevel() {
    if (engine::GameObject* root = level(mission())) root->setActive(true);
}

// Still returns null after the warning, so each caller tests the result and leaves out just that
// step.
engine::GameObject* TempGameManager::required(const engine::Ref<engine::GameObject>& object,
                                              const char* field, int n) const {
    if (!object)
        log().warning("TempGameManager: {0} unset for mission {1}: step skipped", field, n);
    return object.get();
}

// Needs `n` from 1 to kPlacedMissions, which awake() has checked. The steps are independent: a
// missing environment or rig stops neither the others nor the scheduled placement.
void TempGameManager::setUpPlacedMission(int n) {
    const PlacedRow& row = kPlacedRows[size_t(n - 1)];
    if (engine::GameObject* env = required(this->*kEnvironments[row.environment - 1].field,
                                           kEnvironments[row.environment - 1].name, n))
        env->setActive(true);
    ActivateLevel();
    if (row.path == RigPath::A) {
        if (engine::GameObject* sniper = required(ControlSniper, "ControlSniper", n))
            sniper->setActive(false);
        // ControlSniper is switched off on path A only; path B leaves it as the scene has it,
        // which later decides whether handOverMarkers() acts.
        if (engine::GameObject* rig = required(Control, "Control", n)) rig->setActive(false);
    } else if (engine::GameObject* rig = required(Control, "Control", n)) {
        rig->setActive(true);
        rig->setParent(nullptr, true);
    }
    invoke("RotatePlayer", row.delay);
}

// Needs `n` from 21 to 30. Everything happens at wake: no placement is scheduled, and the position
// comes from the list of vectors and not from the start transforms.
void TempGameManager::setUpFixedMission(int n) {
    const FixedRow& row = kFixedRows[size_t(n - kPlacedMissions - 1)];
    if (engine::GameObject* env = required(this->*kEnvironments[row.environment - 1].field,
                                           kEnvironments[row.environment - 1].name, n))
        env->setActive(true);
    ActivateLevel();
    engine::GameObject* rig = required(Control, "Control", n);
    if (!rig) return;
    // Set while the rig still has its parent, so the yaw is relative to that parent.
    rig->transform().setLocalEulerAngles({0, row.yaw, 0});
    rig->setParent(nullptr, true);
    // The list is indexed by the full mission number, so mission 21 reads entry 20. A list that is
    // too short costs only the position; the turn and the release from the parent are already
    // done.
    const size_t entry = size_t(n - 1);
    if (entry < Player_Positions_AcordToLevel.size())
        rig->transform().setPosition(Player_Positions_AcordToLevel[entry]);
    else
        log().warning(
            "TempGameManager: Player_Positions_AcordToLevel has no entry {0} for mission {1}: "
            "step skipped",
            entry, n);
}

// A list that is too short and an empty entry are treated alike: one warning, then null.
engine::GameObject* TempGameManager::startTransform(size_t index, int n) const {
    engine::GameObject* s =
        index < PlayerStartingTransform.size() ? PlayerStartingTransform[index].get() : nullptr;
    if (!s)
        log().warning(
            "TempGameManager: PlayerStartingTransform {0} unset for mission {1}: step skipped",
            index, n);
    return s;
}

// The markers are handed over first, before the range check and before any missing start can end
// the call.
void TempGameManager::RotatePlayer() {
    handOverMarkers();
    const int n = mission();
    if (n < 1 || n > kPlacedMissions) return;
    const PlacementRow& row = kPlacementRows[size_t(n - 1)];
    MovePlayerAndCamera* mover = MovePlayerAndCamera::Instance.get();
    const Step& step = mover ? row.present : row.absent;
    engine::GameObject* s = startTransform(size_t(step.entry), n);
    if (!s) return;
    switch (step.placement) {
        case Placement::RigChild:
            if (engine::GameObject* rig = required(Control, "Control", n)) {
                // Only the first child is moved; the rig itself stays where it is.
                if (engine::GameObject* first = rig->child(0))
                    place(*first, *s);
                else
                    log().warning("TempGameManager: Control has no child for mission {0}", n);
            }
            break;
        case Placement::Rig:
            if (engine::GameObject* rig = required(Control, "Control", n)) place(*rig, *s);
            break;
        case Placement::Sniper:
            if (engine::GameObject* sniper = required(ControlSniper, "ControlSniper", n))
                place(*sniper, *s);
            break;
        // Moves nothing itself but fills in a request for the component. A start at y 2 and z 24
        // with offset 200 gives yaw 224 and pitch -2. With base -20, a y of 4 gives pitch -24.
        case Placement::HandOver: {
            const engine::Vec3 at = s->transform().position();
            mover->movePos = s;
            mover->moveCamYaw = at.z + step.yawOffset;
            mover->moveCamPitch = step.pitchBase + step.pitchSign * at.y;
            // Raised last, when target, yaw and pitch are complete.
            mover->MovePlayer1 = true;
            break;
        }
    }
}

// Points the marker display at the sniper rig's camera, but only while that rig is active in the
// scene. An absent or inactive rig is a normal case and returns without a warning.
void TempGameManager::handOverMarkers() {
    engine::GameObject* sniper = ControlSniper.get();
    if (!sniper || !sniper->activeInHierarchy()) return;
    engine::GameObject* canvas = engine().find(object::kMarkerCanvas);
    auto* hud = canvas ? canvas->getComponent<engine::MarkerHud>() : nullptr;
    engine::GameObject* first = sniper->child(0);
    // The camera is found by position in the tree: second child of the rig's first child.
    // Reordering those children makes the lookup fail, and the markers then stay as they were.
    engine::GameObject* second = first ? first->child(1) : nullptr;
    auto* camera = second ? second->getComponent<engine::Camera>() : nullptr;
    if (!hud || !camera) {
        log().warning("TempGameManager: no {0} or no camera on the sniper rig: markers kept",
                      object::kMarkerCanvas);
        return;
    }
    hud->setPlayer(camera, &sniper->transform());
}

void TempGameManager::SniperRotate() {
    if (ControlSniper) ControlSniper->transform().setLocalEulerAngles({0, 0, 0});
}

void TempGameManager::enemyBudget() {
    // The manager lives with the enemies, which build on this folder: reached by name.
    if (engine::GameObject* manager = engine().find(object::kEnemyManager))
        manager->sendMessage(method::kSetEnemyBudget, kLowEnemyBudget, engine::Receiver::Optional);
}

// `n` must be 1 to 4; the EnvNInstantiation methods pass constants in that range.
void TempGameManager::instantiateEnvironment(int n) {
    const InstantiationFields& fields = kInstantiations[size_t(n - 1)];
    engine::GameObject* templ = (this->*fields.templ).get();
    if (!templ) {
        log().warning("TempGameManager: InstantiateEnv{0} unset: nothing made", n);
        return;
    }
    engine::GameObject& env = engine().instantiate(*templ);
    env.transform().setPositionAndRotation({}, transform().rotation());
    env.setParent((this->*fields.parent).get(), true);
    // The local pose is reset after the parent is set, because these values are relative to it:
    // the copy ends up at the parent's origin with no turn of its own and a local scale of 1.
    env.transform().setLocalPosition({});
    env.transform().setLocalRotation(engine::Quat::identity());
    env.transform().setLocalScale({1, 1, 1});
}

}  // namespace game
