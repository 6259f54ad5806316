// Mission 10: the friendly soldier holds the square; the waves come down the street from the
// east, then up the farm road too. Every shot on him drains the mission bar.
#include <string>

#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionRoot.h"
#include "content/soldiers/Soldier.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1MissionKit.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::world::env1 {

using namespace engine;

namespace {

constexpr int kLevel = 10;
constexpr float kWaveDelay = 1;  ///< s between a wave's soldiers
/// Behind the square's sandbags, which face the street's east end.
constexpr Vec2 kFriendAt{kSquare.x - 8, kStreetZ - 1};
/// Spawn points facing where the soldiers come from: down the street to the west, up the road
/// to the north.
struct Spawn {
    Vec2 at;
    float yaw;
};
constexpr Spawn kEastWave[] = {{{818, kStreetZ - 1.5f}, -90},
                               {{821, kStreetZ + 1.5f}, -90},
                               {{824, kStreetZ - 1.5f}, -90},
                               {{827, kStreetZ + 1.5f}, -90}};
constexpr Spawn kRoadWave[] = {{{kFarmRoadX - 1.2f, 400}, 0},
                               {{kFarmRoadX + 1.2f, 394}, 0},
                               {{kFarmRoadX, 388}, 0},
                               {{820, kStreetZ}, -90}};

template <size_t N>
void addWave(World& w, game::KillAllEnemies_EnemiesInstantiatingMission& c, GameObject& parent,
             const char* name, const Spawn (&points)[N]) {
    auto& record = c.enemiesInstantiation.emplace_back();
    for (size_t i = 0; i < N; ++i)
        record.PositionsOfInstantiation.emplace_back(&spawnPoint(
            w, parent, std::string(name) + "_" + std::to_string(i), points[i].at, points[i].yaw));
    record.InstantiateEnemy = true;
    record.DelayBetweenInstantation = kWaveDelay;
}

}  // namespace

void buildVillageHold(World& w) {
    Scene& s = w.scene;
    missions::KillAllRootDef def{.name = levelRootName(kLevel),
                                 .waves = {},
                                 .delay = kWaveDelay,
                                 .templates = {w.soldierTemplate},
                                 .marker = w.marker,
                                 .bar = true};
    missions::KillAllRoot root = missions::buildKillAllRoot(s, def);
    w.adopt(kLevel, *root.root);
    GameObject& points = s.create("Spawn Points", root.root);
    addWave(w, *root.controller, points, "East", kEastWave);
    addWave(w, *root.controller, points, "Road", kRoadWave);

    const GameObject& friendly = soldiers::buildSoldierTemplate(s, soldiers::Side::Friendly);
    GameObject& f = s.engine().instantiate(friendly, root.root);
    f.setName(std::string(game::soldier::kProtectedSoldier));
    f.transform().setPositionAndRotation(w.ground(kFriendAt), Quat::euler(0, 90, 0));
    root.controller->TargetOtherThenPlayer = &f;

    missions::addBriefing(
        s, root.root, root.controller,
        {"Hold the square with our soldier until the last attacker falls.",
         "They come down the street from the east, then up the farm road."},
        w.onFootHide(),
        briefingPoses(
            w, {{.eye = {kSquare.x - 34, kStreetZ}, .eyeLift = 12, .area = kSquare},
                {.eye = {kSquare.x + 20, kStreetZ - 24}, .eyeLift = 14, .area = {820, kStreetZ}}}));
    addPropCulling(w, *root.root);
}

}  // namespace content::world::env1
