// Mission 8: from the sniper hide, wreck the surveillance cameras on their posts ahead. Each
// camera sweeps its view (each pass arms it) and raises the alarm once it sees the hide: the
// alarm spawners by it send soldiers after the sniper. Guards at the posts come for the hide
// when the waves start. The camera counter completes the mission; the hide's hit points lose
// it.
#include <cmath>
#include <string>
#include <vector>

#include "content/devices/SecurityCamera.h"
#include "content/missions/MissionRoot.h"
#include "content/world/Env2East.h"
#include "content/world/Env2EastKit.h"
#include "content/world/Env2EastMissions.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/EnemyCount.h"
#include "missions/InstantiateEnemies.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/SurvalanceCamera.h"

namespace content::world::env2east {

namespace {

using namespace engine;

constexpr int kLevel = 8;
constexpr float kConeReach = 65;    ///< m: the hide lies 45 to 60 m from the cameras
constexpr float kSweepArc = 70;     ///< degrees
constexpr float kSweepPeriod = 10;  ///< s
constexpr int kAlarmBurst = 3;
constexpr float kAlarmInterval = 2;   ///< s between an alarm spawner's soldiers
constexpr float kSpawnerBehind = 12;  ///< m beyond its camera, away from the hide

/// An alarm spawner `kSpawnerBehind` m beyond the camera at `post`, its trigger within the
/// camera's reach.
void alarmSpawner(World& w, GameObject& parent, const std::string& name, const Vec2& post) {
    const Vec2 away = (post - kHide8).normalized();
    GameObject& g = groundPoint(w, name, &parent, post + away * kSpawnerBehind, kHide8);
    auto& trigger = g.addComponent<SphereCollider>();
    trigger.setRadius(0.3f);
    trigger.setIsTrigger(true);
    auto& sp = g.addComponent<game::InstantiateEnemies>();
    sp.Enemy1 = sp.Enemy2 = sp.Enemy3 = w.soldierTemplate;
    sp.InstantiatePoint = &g;
    sp.HowManyEnemiesToInstantiate = kAlarmBurst;
    sp.WaitToInstantiateOtherEnemy = kAlarmInterval;
}

}  // namespace

void buildCameraMission(World& w) {
    Scene& s = w.scene;
    missions::KillAllRootDef def;
    def.name = levelRootName(kLevel);
    def.templates = {w.soldierTemplate};
    def.marker = w.marker;
    std::vector<GameObject*> guards;
    int n = 0;
    for (const Vec2& at : kGuardSpots)
        guards.push_back(&groundPoint(w, "Guard_" + std::to_string(n++), nullptr, at, kHide8));
    def.waves = {guards};
    const missions::KillAllRoot r = missions::buildKillAllRoot(s, def);
    GameObject& root = w.adopt(kLevel, *r.root);
    GameObject& spots = s.create("Guard Spots", &root);
    for (GameObject* g : guards)
        g->setParent(&spots, true);

    auto& c = *r.controller;
    c.ActiveSniperHealth = true;
    c.DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget = false;
    c.Timer = nullptr;  // no target: the cameras, not a clock, end it

    GameObject& cameras = s.create("Cameras", &root);
    auto& count = cameras.addComponent<game::CameraCount>();
    count.EnemyLeft = w.sniperHud.enemyLeft;
    GameObject& panel = missions::buildObjectivePanel(s, *r.canvas, "Objective Panel");
    GameObject& entry = missions::addPanelEntry(s, panel, "Cameras", "CAMERAS DESTROYED");
    count.ObjectiveKillAllEnemies = &entry;
    // Killing the guards alone does not end it: the soldier counter waits on the cameras.
    r.counter->AllObjectivesCompletes = {entry.child(1)};

    devices::SecurityCameraSetup setup;
    setup.coneRadius = kConeReach;
    setup.sweepArc = kSweepArc;
    setup.sweepPeriod = kSweepPeriod;
    setup.watch = true;
    GameObject& spawners = s.create("Alarm Spawners", &root);
    n = 0;
    for (const Vec2& post : kCameraPosts) {
        const std::string id = std::to_string(++n);
        const Vec2 d = kHide8 - post;
        const float yaw = std::atan2(d.x, d.y) * mathf::kRad2Deg;
        devices::securityCamera(s, cameras, "SecurityCam_" + id,
                                w.ground(post, kCameraPostHeight + 0.15f), yaw, setup);
        alarmSpawner(w, spawners, "AlarmSpawner_" + id, post);
    }

    // The briefing: the posts from above the hide, then the guards' cover.
    const Vec2 mid = kCameraPosts[1];
    const std::vector<std::vector<missions::BriefingPose>> poses = {
        {lookPose(w, kHide8 + Vec2{-6, -8}, 6, mid, kCameraPostHeight)},
        {lookPose(w, kGuardSpots[0] + Vec2{-14, -10}, 4, kGuardSpots[1], 1)},
    };
    std::vector<GameObject*> hidden = w.sniperHide();
    hidden.push_back(r.canvas);
    missions::addBriefing(s, &root, r.controller, {"", ""}, hidden, poses);
}

}  // namespace content::world::env2east
