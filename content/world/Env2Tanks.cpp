// Mission 20: two tanks and a gun post hold the north end of the high street; a big wave of
// soldiers comes down it with them. The player, with rockets and three friendly NPCs behind
// the sandbags, wins once both tanks are wrecks.
#include <string>

#include "combat/CombatNames.h"
#include "content/machines/MachineKit.h"
#include "content/missions/MissionRoot.h"
#include "content/npc/NpcSkirmish.h"
#include "content/world/Env2.h"
#include "content/world/Env2MissionKit.h"
#include "content/world/Env2Missions.h"
#include "enemies/AIR.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/MachineNames.h"
#include "enemies/NPCRegistry.h"
#include "enemies/Turret.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyTankCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::world::env2 {

using namespace engine;

namespace {

constexpr float kBusyDelay = 0.2f;  ///< s between the big wave's soldiers
constexpr Vec2 kTankAt[kTanks20] = {{-90, 118}, {-68, 128}};
constexpr Vec2 kGunAt{-106, 112};
constexpr Vec2 kAllyAt[kAllies] = {{-94, 49}, {-86, 49}, {-90, 46}};

/// The big wave: eight files of five across the north end, behind the tanks.
std::vector<Vec2> busyWave() {
    std::vector<Vec2> out;
    for (int row = 0; row < kBusyWave / 8; ++row)
        for (int col = 0; col < 8; ++col)
            out.push_back({-118 + 7.0f * float(col), 138 + 4.0f * float(row)});
    return out;
}

/// The tanks under their counter, off until the waves start (their guns engage whatever the
/// distance while the briefing runs); their wrecks are the soldier counter's objectives, so
/// that clearing the soldiers alone does not end the mission.
void tanks(World& w, const missions::KillAllRoot& r) {
    Scene& s = w.scene;
    const machines::Effects fx = machines::buildEffects(s);
    GameObject& counter = s.create("Tanks", r.root);
    counter.setActive(false);
    auto& tc = counter.addComponent<game::EnemyTankCount>();
    tc.TextObj = &missions::addReadout(s, r, "TankCount", {0, -125});  // under "Enemy Left"
    // Each model by its tag, with its own number of wheels a track.
    const std::string_view tags[kTanks20] = {game::machine::kRussianTank,
                                             game::machine::kAmericanTank2};
    const int wheels[kTanks20] = {5, 6};
    for (int i = 0; i < kTanks20; ++i) {
        const std::string name = "Tank " + std::to_string(i + 1);
        machines::TankParts t = machines::buildTank(s,
                                                    {.name = name,
                                                     .tag = std::string(tags[i]),
                                                     .wheels = wheels[i],
                                                     .at = w.ground(kTankAt[i]),
                                                     .yaw = 180 + 10.0f * float(i)},
                                                    &counter, fx, w.hud);
        if (t.aim) t.aim->Target = w.control.player;
        if (t.wreck && t.wreck->DestroyBody)
            r.counter->AllObjectivesCompletes.emplace_back(t.wreck->DestroyBody.get());
    }
    r.controller->EnablingObjects.emplace_back(&counter);

    GameObject& guns = s.create("Guns", r.root);
    guns.setActive(false);
    game::Turret& gun = machines::buildGun(
        s, {.name = "Gun Post", .at = w.ground(kGunAt), .facing = w.startFeet(20)}, fx);
    gun.gameObject().setParent(&guns);
    r.controller->EnablingObjects.emplace_back(&guns);
}

/// The friendly NPCs beside the player, standing watch until told to follow.
void allies(World& w, GameObject& root) {
    Scene& s = w.scene;
    s.create(std::string(game::NPCRegistry::kObjectName), &root).addComponent<game::NPCRegistry>();
    const GameObject& friendTemplate = npc::buildFriendTemplate(s);
    for (int i = 0; i < kAllies; ++i) {
        GameObject& g = s.engine().instantiate(friendTemplate, w.ground(kAllyAt[i]),
                                               Quat::euler(0, kStart20.yaw, 0));
        g.setName("Ally " + std::to_string(i + 1));
        g.setParent(&root);
        if (auto* ai = g.getComponent<game::AIR>()) {
            ai->standWatch = true;
            ai->followOnUse = true;
        }
    }
}

}  // namespace

void buildMission20(World& w) {
    Scene& s = w.scene;
    GameObject& points = s.create("Spawn Points 20");
    const Vec2 toward = kStart20.at;
    auto wave0 = spawnPoints(w, points, "Wave0", busyWave(), toward);
    auto wave1 = spawnPoints(w, points, "Wave1",
                             {{-104, 150},
                              {-96, 150},
                              {-84, 150},
                              {-76, 150},
                              {-100, 156},
                              {-80, 156},
                              {-110, 146},
                              {-70, 146},
                              {-92, 160},
                              {-88, 160}},
                             toward);
    missions::KillAllRoot r = missions::buildKillAllRoot(s, {.name = levelRootName(20),
                                                             .waves = {wave0, wave1},
                                                             .delay = kBusyDelay,
                                                             .templates = {w.soldierTemplate},
                                                             .marker = w.marker});
    points.setParent(r.root);
    // No timer and no completion by the waves: the tanks' counter ends the mission.
    r.controller->Timer = nullptr;
    r.controller->DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget = false;
    tanks(w, r);
    allies(w, *r.root);
    missions::addBriefing(s, r.root, r.controller,
                          {"Two tanks and their infantry are coming down the high street.",
                           "Take the tanks out with rockets; your men will cover you."},
                          w.onFootHide(),
                          lookAt(w, {{{-80, 40}, {-80, 125}}, {{-100, 70}, {-90, 50}}}, 12));
    addLackFixer(w, *r.root);
    w.adopt(20, *r.root);
}

}  // namespace content::world::env2
