// Mission 18: the helicopter waits on the landing field with the player aboard; when the
// waves start it lifts off and flies south over the valley, where the soldiers make for the
// landing zone below, more come as it passes the spawn zones, and a shot-down helicopter
// falls into the valley.
#include <memory>
#include <string>

#include "content/machines/HeliRide.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionRoot.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1MissionKit.h"
#include "content/world/Env1Missions.h"
#include "enemies/HelicopterLevel.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "missions/CollissionEnemyInstantiation.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/MakeChild.h"

namespace content::world::env1 {

using namespace engine;

namespace {

constexpr int kLevel = 18;
constexpr float kWaveDelay = 1;         ///< s between a wave's soldiers
constexpr float kSkids = 0.42f;         ///< m from the helicopter's origin down to its skids
constexpr float kFlightHeight = 15;     ///< m over the landing field
constexpr float kLiftSeconds = 5;       ///< s to climb
constexpr float kFlightSeconds = 22;    ///< s to the hover over the valley
constexpr Vec2 kHover{582, 372};        ///< where it holds over the valley
constexpr Vec2 kLandingZone{590, 340};  ///< the waves' target, on the valley floor
constexpr Vec2 kWreckAt{626, 322};      ///< where the shot-down helicopter falls
constexpr float kWreckDrop = 40;        ///< m it falls

constexpr Vec2 kWaves[][4] = {
    {{560, 322}, {556, 328}, {552, 334}, {548, 340}},  // up the valley from the west
    {{640, 312}, {645, 318}, {650, 306}, {655, 312}},  // down it from the east
    {{575, 300}, {585, 298}, {595, 300}, {605, 302}},  // over the southern bank
};
/// The zones the helicopter passes on its way, each calling soldiers onto the valley's side.
struct Zone {
    Vec2 at;  ///< on the flight line
    Vec2 soldiers[2];
};
constexpr Zone kZones[] = {{{577, 412}, {{600, 392}, {604, 396}}},
                           {{580, 390}, {{555, 362}, {560, 358}}}};

/// The flight: climb over the field, then on to the hover. "Heli Flight" takes the helicopter
/// as its child when it comes on, so that the clip on it moves the helicopter.
GameObject& flight(World& w, GameObject& root, GameObject& heli, float groundY) {
    GameObject& f = w.scene.create(kHeliFlight, &root);
    const Vec3 from = heli.transform().position();
    f.transform().setPosition(from);
    const float top = groundY + kFlightHeight;
    auto clip = std::make_shared<AnimationClip>("Flight", kFlightSeconds, WrapMode::ClampForever);
    clip->addCurve("", "localPosition.x",
                   Curve({{0, from.x}, {kLiftSeconds, from.x}, {kFlightSeconds, kHover.x}}));
    clip->addCurve("", "localPosition.y",
                   Curve({{0, from.y}, {kLiftSeconds, top}, {kFlightSeconds, top}}));
    clip->addCurve("", "localPosition.z",
                   Curve({{0, from.z}, {kLiftSeconds, from.z - 4}, {kFlightSeconds, kHover.y}}));
    auto& anim = f.addComponent<Animation>();
    anim.clip = clip;
    anim.addClip(clip);
    auto& carry = f.addComponent<game::MakeChild>();
    carry.Child = &heli;
    carry.Parent = &f;
    f.setActive(false);
    return f;
}

void spawnZones(World& w, GameObject& root, float groundY) {
    auto& caller =
        w.scene.create("InstantiatingEnemies", &root).addComponent<game::InstantiatingEnemies>();
    caller.InstantiateEnemyObj = w.soldierTemplate;
    for (size_t i = 0; i < std::size(kZones); ++i) {
        const Zone& z = kZones[i];
        GameObject& zone = w.scene.create("Spawn Zone " + std::to_string(i), &root);
        zone.transform().setPosition({z.at.x, groundY + kFlightHeight, z.at.y});
        auto& box = zone.addComponent<BoxCollider>();
        box.setSize({12, 8, 8});
        box.setIsTrigger(true);
        auto& col = zone.addComponent<game::CollissionEnemyInstantiation>();
        col.enemiesInstantiation.DelayBetweenInstantation = kWaveDelay;
        for (size_t k = 0; k < std::size(z.soldiers); ++k)
            col.enemiesInstantiation.PositionsOfInstantiation.emplace_back(
                &spawnPoint(w, zone, "Zone " + std::to_string(i) + " Point " + std::to_string(k),
                            z.soldiers[k], 0));
    }
}

}  // namespace

void buildHeliRide(World& w) {
    Scene& s = w.scene;
    const float groundY = w.ground(kHeliPad).y;
    missions::KillAllRootDef def{.name = levelRootName(kLevel),
                                 .waves = {},
                                 .delay = kWaveDelay,
                                 .templates = {w.soldierTemplate},
                                 .marker = w.marker};
    missions::KillAllRoot root = missions::buildKillAllRoot(s, def);
    w.adopt(kLevel, *root.root);
    GameObject& points = s.create("Spawn Points", root.root);
    for (size_t k = 0; k < std::size(kWaves); ++k) {
        auto& record = root.controller->enemiesInstantiation.emplace_back();
        record.InstantiateEnemy = true;
        record.DelayBetweenInstantation = kWaveDelay;
        for (size_t i = 0; i < std::size(kWaves[k]); ++i)
            record.PositionsOfInstantiation.emplace_back(&spawnPoint(
                w, points, "Wave" + std::to_string(k) + "_" + std::to_string(i), kWaves[k][i], 0));
    }
    missions::addTarget(s, root, kHeliTarget, w.ground(kLandingZone), missions::TargetLook::Point);

    // The helicopter stands on the field, its nose to the south; the player's start is on its
    // cabin floor, facing the nose (the placement sets the rig's rotation within the cabin).
    GameObject& heli = machines::buildHelicopter(s, w.ground(kHeliPad, kSkids));
    heli.setParent(root.root);
    heli.transform().setRotation(Quat::euler(0, 180, 0));
    w.start(kHeliEntry).transform().setPosition(w.ground(kHeliPad, kSkids + machines::kCabinFloor));
    auto& ride = heli.addComponent<game::HelicopterLevel>();
    ride.Control = w.control.root;
    ride.CameraObj = nullptr;  // the first-person view keeps its own control aboard

    GameObject& wreckDrop = s.create("Wreck Drop", root.root);
    const Vec3 site = w.ground(kWreckAt);
    machines::buildFallingHeli(s, site + Vec3{0, kWreckDrop, 0}, site.y, &wreckDrop);
    wreckDrop.setActive(false);
    root.controller->EnablingObjects = {&flight(w, *root.root, heli, groundY), &wreckDrop};
    spawnZones(w, *root.root, groundY);

    missions::addBriefing(
        s, root.root, root.controller,
        {"The helicopter takes you over the valley. Clear it of the enemy from the air.",
         "They are making for the landing zone; more wait on the slopes."},
        w.onFootHide(),
        briefingPoses(w,
                      {{.eye = {kHeliPad.x + 14, kHeliPad.y - 14}, .eyeLift = 6, .area = kHeliPad},
                       {.eye = {kHover.x, kHover.y + 10}, .eyeLift = 20, .area = kLandingZone}}));
    addPropCulling(w, *root.root);
}

}  // namespace content::world::env1
