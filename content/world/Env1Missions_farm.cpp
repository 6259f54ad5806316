// Mission 14: the boss waits in the walled farm's yard among his guards. The boss counter
// counts its object's one child, "Boss"; the guards at the gate and by the hall each call a
// group of reinforcements from behind the hall the first time they sight the player.
#include <string>

#include "content/missions/MissionBriefing.h"
#include "content/soldiers/YardKit.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1MissionKit.h"
#include "content/world/Env1Missions.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/Level14.h"

namespace content::world::env1 {

using namespace engine;

namespace {

constexpr int kLevel = 14;
constexpr float kReinforcementDelay = 1.5f;        ///< s between the soldiers a guard calls
constexpr Vec2 kBossAt{kFarm.x + 7, kFarm.y + 8};  ///< before the hall's door

struct Guard {
    const char* name;
    Vec2 at;
    float yaw;
    bool calls;  ///< calls reinforcements at its first sighting
};
constexpr float kGateX = kFarm.x - kFarmWallHalf.x;
constexpr Guard kGuardRows[] = {
    {"Gate Guard North", {kGateX + 7, kFarm.y + 6}, -90, true},
    {"Gate Guard South", {kGateX + 7, kFarm.y - 6}, -90, false},
    {"Yard Guard", {kFarm.x - 3, kFarm.y - 4}, -90, false},
    {"Crate Guard", {kFarm.x - 6, kFarm.y + 15}, -120, false},
    {"Hall Guard", {kFarm.x + 5, kFarm.y + 2}, -90, true},
};
/// Behind the hall, inside the east wall: where the called soldiers come from.
constexpr Vec2 kReinforcements[] = {
    {kFarm.x + 27, kFarm.y - 14}, {kFarm.x + 27, kFarm.y + 22}, {kFarm.x + 25, kFarm.y - 10}};

void guards(World& w, GameObject& root, GameObject& spawns) {
    GameObject& group = w.scene.create(kGuards, &root);
    for (const Guard& g : kGuardRows) {
        const Vec3 at = w.ground(g.at);
        GameObject& soldier = soldiers::placeSoldier(w.scene, *w.soldierTemplate, g.name, at,
                                                     at + Quat::euler(0, g.yaw, 0) * Vec3{0, 0, 1});
        soldier.setParent(&group);
        if (!g.calls) continue;
        auto* ai = soldier.getComponent<game::EnemyAI>();
        if (!ai) continue;
        ai->enemiesInstantiation.InstantiateEnemy = true;
        ai->enemiesInstantiation.DelayBetweenInstantation = kReinforcementDelay;
        for (size_t i = 0; i < std::size(kReinforcements); ++i)
            ai->enemiesInstantiation.PositionsOfInstantiation.emplace_back(
                &spawnPoint(w, spawns, std::string(g.name) + " Call " + std::to_string(i),
                            kReinforcements[i], -90));
    }
}

}  // namespace

void buildFarmBoss(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(kLevel);
    // The boss counter: its object's one child is the boss; only his death lowers it.
    GameObject& bossGroup = s.create(kBossGroup, &root);
    bossGroup.transform().setPosition(w.ground(kBossAt));
    auto& counter = bossGroup.addComponent<game::EnemyCount>();
    counter.KillAllEnemies = true;
    const Vec3 bossAt = w.ground(kBossAt);
    GameObject& boss = soldiers::placeSoldier(
        s, *w.soldierTemplate, std::string(game::soldier::kBoss), bossAt, bossAt + Vec3{-1, 0, 0});
    boss.setParent(&bossGroup);
    // Marked on the HUD, so that the player finds him among the guards.
    GameObject& marker = s.engine().instantiate(*w.marker, &boss);
    marker.transform().setLocalPosition(
        {0, game::KillAllEnemies_EnemiesInstantiatingMission::kMarkerHeight, 0});
    if (auto* ai = boss.getComponent<game::EnemyAI>()) ai->HUD = &marker;

    GameObject& spawns = s.create("Reinforcement Points", &root);
    guards(w, root, spawns);
    auto& caller =
        s.create("InstantiatingEnemies", &root).addComponent<game::InstantiatingEnemies>();
    caller.InstantiateEnemyObj = w.soldierTemplate;

    auto& noZoom = s.create("Level14", &root).addComponent<game::Level14>();
    noZoom.zoom = w.hud.touchControls ? w.hud.touchControls->findChild("ZoomButton") : nullptr;

    missions::addBriefing(
        s, &root, nullptr,
        {"The enemy commander hides in the walled farm south of the village.",
         "Take him out. His guards will call for help once they see you."},
        w.onFootHide(),
        briefingPoses(w, {{.eye = {kFarmStart.x - 10, kFarm.y - 30}, .eyeLift = 22, .area = kFarm},
                          {.eye = {kFarm.x - 20, kFarm.y - 10}, .eyeLift = 8, .area = kBossAt}}));
    addPropCulling(w, root);
}

}  // namespace content::world::env1
