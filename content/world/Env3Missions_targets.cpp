// Mission 15: three fuel tankers and two surveillance cameras are the destroyed-target
// counter's children; a weapon hit wrecks a tanker, explosive barrels stand beside each, and
// a camera that sees the player raises the alarm, releasing the soldiers of its spawner.
#include <string>

#include "combat/CombatNames.h"
#include "content/devices/DeviceKit.h"
#include "content/devices/SecurityCamera.h"
#include "content/env/BuildingMesh.h"
#include "content/props/Props.h"
#include "content/ui/UiBuilder.h"
#include "content/world/Env3Base.h"
#include "content/world/Env3Missions.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/CameraCount.h"
#include "missions/InstantiateEnemies.h"
#include "missions/ModelDestroy.h"

namespace content::world::env3missions {

using namespace engine;

namespace {

// Assembles the mission from two loops, one over the tanker places and one over the camera posts,
// under the level's root. What has to be destroyed goes under a single object holding the counter,
// while barrels, spawners and guards get groups of their own so that they are not counted. The
// objective entry and the label are handed to the counter as pointers. Each tanker carries its own
// wreck, fire and marker as hidden or attached children, and each camera post places both a camera
// and the spawner it sets off.
constexpr int kLevel = 15;
constexpr float kTankerLength = 7.5f, kTankerWidth = 2.4f, kTankerHeight = 3;  ///< m
constexpr Color kCab{0.3f, 0.34f, 0.24f, 1};
constexpr Color kTank{0.78f, 0.76f, 0.7f, 1};
constexpr Color kTyre{0.08f, 0.08f, 0.08f, 1};
constexpr Color kBurnt{0.12f, 0.1f, 0.09f, 1};
constexpr Color kFlame{1, 0.5f, 0.1f, 1};
constexpr int kAlarmBurst = 3;
constexpr float kAlarmInterval = 2;  ///< s between an alarm spawner's soldiers

/// The cameras: on the headquarters' front and on the second hangar's, their view sweeping.
struct CameraPost {
    const char* name;
    Vec2 at;
    float height, yaw;
    Vec2 spawner;  ///< the alarm spawner it releases, within its reach
};
// A spawner has to stay close to its camera when either is moved. On the ground plane Camera 1 is
// about 14.8 m from its spawner and Camera 2 about 23.7 m (12.7 across, 20 along), against the
// cone radius of 25 given in buildTargets.
constexpr CameraPost kCameras[] = {{"Camera 1", {54, 8.7f}, 5.2f, 200, {40, 4}},
                                   {"Camera 2", {108.7f, 6}, 5.5f, -100, {96, -14}}};

/// A tanker truck: cab, chassis, wheels and the rounded tank, one mesh with one box; its
/// wreck and fire beside it, off.
GameObject& tanker(World& w, GameObject& parent, int i) {
    Scene& s = w.scene;
    GameObject& g = s.create("Fuel Tanker " + std::to_string(i + 1), &parent);
    // Layer and tag go on the same object as the box collider below, as a weapon hit is handed
    // that collider.
    g.setLayer(game::layer::kObjectiveModel);
    g.setTag(std::string(game::tag::kMetal));
    g.transform().setPositionAndRotation(w.ground(kTankerAt[i]), Quat::euler(0, kTankerYaw[i], 0));
    env::BuildingMesh m(2);
    // The truck lies along z with its front at +z and its origin on the ground in the middle, so z
    // runs from -3.75 to 3.75.
    const float half = kTankerLength / 2;
    m.box({0, 0.75f, 0}, {kTankerWidth - 0.2f, 0.3f, kTankerLength}, kTyre * 2);
    m.box({0, 1.55f, half - 1}, {kTankerWidth, 1.6f, 1.9f}, kCab);  // the cab at the front
    m.box({0, 1.9f, half - 0.05f}, {kTankerWidth - 0.3f, 0.7f, 0.08f}, {0.2f, 0.3f, 0.38f, 1});
    // Each tanker's tank is a little darker than the last: factors 1, 0.96 and 0.92.
    m.lump({0, 1.95f, -0.9f}, {1.1f, 1.0f, 2.6f}, kTank * (1 - 0.04f * float(i)));
    // Three axles, at z 2.55 under the cab and at -1.55 and -2.85 towards the rear, with a wheel
    // on either side.
    for (float z : {half - 1.2f, -half + 2.2f, -half + 0.9f})
        for (float x : {-kTankerWidth / 2, kTankerWidth / 2})
            m.lump({x, 0.5f, z}, {0.15f, 0.5f, 0.5f}, kTyre);
    m.attach(s, g, look::Pattern::Metal);
    auto& box = g.addComponent<BoxCollider>();
    // Raised by half its height, so the box reaches from the ground to 3 m instead of sinking
    // halfway into it.
    box.setCenter({0, kTankerHeight / 2, 0});
    box.setSize({kTankerWidth, kTankerHeight, kTankerLength});

    auto& model = g.addComponent<game::ModelDestroy>();
    model.Tanker = true;
    GameObject& wreck = s.create("Tanker Wreck", &g);
    env::BuildingMesh burnt(2);
    burnt.box({0, 0.6f, 0}, {kTankerWidth, 1.2f, kTankerLength * 0.9f}, kBurnt);
    burnt.lump({0, 1.5f, -0.9f}, {1.0f, 0.6f, 2.2f}, kBurnt * 1.3f);
    burnt.attach(s, wreck, look::Pattern::Metal);
    // The wreck's mesh uses the tanker's own axes, so a zero offset lays it exactly over the hull,
    // with the same heading.
    wreck.transform().setLocalPosition({});
    wreck.setActive(false);
    model.DestroyBody = &wreck;
    // As a child of the wreck, which is off, the fire stays hidden with it and needs no switch of
    // its own here.
    GameObject& fire = s.create("Tanker Fire", &wreck);
    env::BuildingMesh flames(1);
    // Flames at z -2, -0.4 and 1.2, stepping sideways by 0.3 m, the middle one 0.3 m higher.
    for (int k = 0; k < 3; ++k)
        flames.lump({0.3f * float(k - 1), 2.2f + 0.3f * float(k % 2), -2.0f + 1.6f * float(k)},
                    {0.7f, 1.2f, 0.7f}, kFlame);
    flames.attach(s, fire, look::Pattern::Metal);
    fire.transform().setLocalPosition({});
    model.Fire = &fire;
    // On a child of the tanker, so it disappears when the tanker is switched off; 4 m up puts it a
    // metre above the box.
    GameObject& mark = s.create("Tanker Marker", &g);
    auto& marker = mark.addComponent<Marker>();
    marker.color = {1, 0.3f, 0.2f, 1};
    marker.offset = {0, 4, 0};
    return g;
}

/// Three barrels that blow up when shot, at the tanker's rear.
void explosives(World& w, GameObject& parent, int i) {
    const Quat turn = Quat::euler(0, kTankerYaw[i], 0);
    const Vec2 at = kTankerAt[i];
    for (int k = 0; k < 3; ++k) {
        // The offset is in the tanker's axes and is turned with it, so the row stays behind the
        // truck at any yaw: 3.75 + 1.2 = 4.95 m back from the centre, at x -1.8, -1.1 and -0.4.
        // Only x and z are used afterwards; the height comes from the ground.
        const Vec3 off = turn * Vec3{-1.8f + 0.7f * float(k), 0, -kTankerLength / 2 - 1.2f};
        props::barrel(w.scene,
                      "Explosive Barrel " + std::to_string(i + 1) + "_" + std::to_string(k + 1),
                      w.ground(at.x + off.x, at.y + off.z), 0.95f + 0.05f * float(k))
            .setParent(&parent);
    }
}

/// The soldiers a camera's alarm releases: a small trigger within its reach.
void alarmSpawner(World& w, GameObject& parent, const CameraPost& c) {
    GameObject& g = w.scene.create(std::string(c.name) + " Spawner", &parent);
    g.transform().setPosition(w.ground(c.spawner));
    auto& trigger = g.addComponent<SphereCollider>();
    trigger.setRadius(0.3f);
    trigger.setIsTrigger(true);
    auto& sp = g.addComponent<game::InstantiateEnemies>();
    // All three slots take the same template, so it makes no difference which one a spawn picks.
    sp.Enemy1 = w.soldierTemplate;
    sp.Enemy2 = w.soldierTemplate;
    sp.Enemy3 = w.soldierTemplate;
    sp.InstantiatePoint = &g;
    sp.HowManyEnemiesToInstantiate = kAlarmBurst;
    sp.WaitToInstantiateOtherEnemy = kAlarmInterval;
}

}  // namespace

void buildTargets(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(kLevel);
    GameObject& canvas = missionCanvas(s, root, kLevel);
    GameObject& list = objectiveList(s, canvas);
    GameObject& entry =
        devices::objectiveEntry(s, list, "Objective_Targets", "", "TARGETS DESTROYED");

    // The test expects this object's children and the counter's start value both to be five, so
    // parent nothing here that the player need not destroy.
    GameObject& targets = s.create(kTargets, &root);
    auto& count = targets.addComponent<game::CameraCount>();
    count.ObjectiveKillAllEnemies = &entry;
    ui::UiBuilder ui(s);
    Text& left =
        ui.label(kTargetsLeft, canvas, {.anchor = ui::kTop, .size = {220, 44}, .pos = {0, -40}},
                 {.text = "", .fontSize = 30});
    left.raycastTarget = false;
    count.EnemyLeft = &left;

    GameObject& barrels = s.create("Explosives", &root);
    for (int i = 0; i < int(std::size(kTankerAt)); ++i) {
        tanker(w, targets, i);
        explosives(w, barrels, i);
    }
    GameObject& spawners = s.create("Alarm Spawners", &root);
    for (const CameraPost& c : kCameras) {
        // c.height is a lift above the terrain at the post, not a world height, so a camera moved
        // to higher ground rises with it.
        devices::securityCamera(s, targets, c.name, w.ground(c.at, c.height), c.yaw,
                                {.coneRadius = 25, .sweepArc = 70, .watch = true});
        alarmSpawner(w, spawners, c);
    }

    GameObject& guardGroup = s.create("Guards", &root);
    guards(w, guardGroup,
           {{{14, 48}, {8, 54}},
            {{94, -50}, {66, -60}},
            {{92, 12}, {60, -20}},
            {{70, -40}, {42, -66}}},
           "Guard");

    const Vec3 start = w.ground(kTargetsPlace.at, 1.7f);
    // The first view starts from the player's place and turns to the second tanker, the other
    // looks at the first tanker from nearby. Lines and views must stay equal in number.
    briefing(w, root,
             {"Three fuel tankers supply the base's armour.",
              "Destroy them and the cameras; the barrels beside them explode."},
             {{start + Vec3{-4, 16, -12}, w.ground(kTankerAt[1])},
              {w.ground(kTankerAt[0]) + Vec3{18, 10, -16}, w.ground(kTankerAt[0])}});
    culling(w, root);
}

}  // namespace content::world::env3missions
