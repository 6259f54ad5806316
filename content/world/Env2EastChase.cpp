// Mission 13: the jeep chase up the east road. The player drives the jeep (its roof gun aimed
// by the orbit camera, fired with the Fire button) after the enemy cars the spawner sends up
// the road one after another; the jeep triggers on the road bring parked enemy jeeps out. Each
// car destroyed counts down "VehiclesLeft"; each one that reaches the escape wall drains the
// mission bar, and an empty bar loses the mission.
#include <algorithm>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/FireMachineGun.h"
#include "combat/PlayerCarController.h"
#include "combat/TurretAimDriver.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "content/gunner/GunnerPost.h"
#include "content/machines/Car.h"
#include "content/missions/MissionBriefing.h"
#include "content/orbit/OrbitYard.h"
#include "content/soldiers/Soldier.h"
#include "content/ui/UiBuilder.h"
#include "content/world/Env2East.h"
#include "content/world/Env2EastKit.h"
#include "content/world/Env2EastMissions.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CarHealth.h"
#include "enemies/CarPath.h"
#include "enemies/CharacterStats.h"
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyObjects.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyNames.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/BasicCameraController.h"
#include "missions/InstantiateEnemyJeeps.h"

namespace content::world::env2east {

namespace {

using namespace engine;

constexpr int kLevel = 13;
constexpr float kEnemyCarSpeed = 24;  ///< km/h
constexpr int kVehiclesToDestroy = 4;
constexpr float kEscapeDrain = 0.34f;  ///< of the bar: the third escape empties it
constexpr float kLanes[] = {kRoadX - 2.5f, kRoadX + 2.5f};
/// z of the lanes' nodes: the first in sight of the jeep's start, the last past the wall.
constexpr float kPathNodes[] = {-130, -60, 10, 60, 110, 150, kEscapeZ + 6};
constexpr Color kEnemyPaint{0.45f, 0.4f, 0.3f, 1}, kJeepPaint{0.35f, 0.32f, 0.25f, 1};
constexpr const char* kVehiclesLeft = "VehiclesLeft";
constexpr const char* kVehiclesLabel = "Vehicles Left :";
constexpr float kMuzzleAhead = 1.5f;  ///< m from the roof gun's pivot to its barrel's end
constexpr float kHeatBarTop = -100;   ///< px from the top, under the mission bar and the count

/// A car's health bar (hidden: the wear shows on the car), its wreck and the links of its
/// drivers to the wreck.
game::DestroyTank& destructible(Scene& s, const machines::Car& car) {
    auto& health = car.body->addComponent<game::CarHealth>();
    GameObject& bar = s.create("Health Bar", car.root);
    auto& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    health.HealthBar = &fill;
    auto& wreck = car.body->addComponent<game::DestroyTank>();
    wreck.DestroyBody = car.wreck;
    wreck.OriginalCarBodyParts.assign(car.parts.begin(), car.parts.end());
    return wreck;
}

/// The enemy car the spawner clones: it drives its path, with an idle traffic driver beside
/// it (an escape is met through either).
GameObject& enemyCarTemplate(Scene& s) {
    GameObject& root = s.createTemplate("Enemy Car");
    const machines::Car car = machines::buildCar(s, root, kEnemyPaint);
    auto& drive = machines::addPathDriver(car, kEnemyCarSpeed);
    auto& traffic = root.addComponent<game::AIVehicle>();
    game::DestroyTank& wreck = destructible(s, car);
    drive.destroyTank = &wreck;
    traffic.destroyTank = &wreck;
    return root;
}

game::CarPath& lane(World& w, GameObject& parent, const char* name, float x) {
    GameObject& root = w.scene.create(name, &parent);
    auto& path = root.addComponent<game::CarPath>();
    int i = 0;
    for (float z : kPathNodes)
        w.scene.create("P" + std::to_string(i++), &root)
            .transform()
            .setPosition(w.ground(x, std::min(z, kRoadNorth)));
    return path;
}

/// A parked enemy jeep beside the road, off until the player's car drives through its
/// trigger across the road at `triggerZ`.
void jeepTrigger(World& w, GameObject& parent, int n, float triggerZ) {
    Scene& s = w.scene;
    const std::string id = std::to_string(n);
    GameObject& trigger = s.create("JeepTrigger_" + id, &parent);
    trigger.transform().setPosition(w.ground(kRoadX, triggerZ, 1.5f));
    auto& box = trigger.addComponent<BoxCollider>();
    box.setSize({kRoadWidth, 3, 2});
    box.setIsTrigger(true);
    const machines::Car jeep = machines::buildCar(s, "EnemyJeep_" + id, kJeepPaint, &parent);
    const float x = kRoadX + (n % 2 ? 1 : -1) * (kRoadWidth / 2 + 3);
    jeep.root->transform().setPositionAndRotation(w.ground(x, triggerZ + 35, 0.05f),
                                                  Quat::euler(0, n % 2 ? -150 : 150, 0));
    destructible(s, jeep);
    jeep.root->setActive(false);
    trigger.addComponent<game::InstantiateEnemyJeeps>().EnemyJeep = jeep.root;
}

struct ChaseHud {
    GameObject* canvas = nullptr;
    GameObject* bar = nullptr;  ///< the bar's fill image
    Text* count = nullptr;
};

/// The mission bar at the top, "Vehicles Left :" and the count under it.
ChaseHud chaseHud(Scene& s, GameObject& root) {
    ui::UiBuilder ui(s);
    ChaseHud h;
    GameObject& canvas = s.create("Chase Canvas", &root);
    canvas.addComponent<Canvas>().sortOrder = 1;
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    h.canvas = &canvas;
    const ui::Place place{.anchor = ui::kTop, .size = {360, 18}, .pos = {0, -30}};
    ui.image("MissionBarBack", canvas, place, {0.05f, 0.06f, 0.05f, 0.6f}).raycastTarget = false;
    Image& bar = ui.image("MissionBar", canvas, place, {0.9f, 0.35f, 0.2f, 0.9f});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 1;
    bar.raycastTarget = false;
    bar.gameObject().addComponent<game::BarForCompletingAndOverGame>().Bar = &bar.gameObject();
    h.bar = &bar.gameObject();
    Text& label =
        ui.label("Count Label", canvas, {.anchor = ui::kTop, .size = {260, 36}, .pos = {-30, -62}},
                 {.text = kVehiclesLabel, .fontSize = 26});
    label.raycastTarget = false;
    label.gameObject().setActive(false);
    h.count = &ui.label(kVehiclesLeft, label.gameObject(),
                        {.anchor = ui::kRight, .size = {60, 36}, .pos = {40, 0}},
                        {.text = "0", .fontSize = 26});
    return h;
}

/// The roof gun: the turret's base and barrels turn to where the orbit camera looks, and the
/// Fire button on the driving controls fires it.
void roofGun(Scene& s, GameObject& root, const orbit::CarRig& rig) {
    GameObject& turret = *rig.turret;
    GameObject& base = s.create("Gun Base", &turret);
    GameObject& barrels = s.create(std::string(game::TurretRotation::kBarrelsName), &base);
    barrels.transform().setLocalPosition({0, 0.3f, 0});
    if (GameObject* barrel = turret.findChild("Barrel")) barrel->setParent(&barrels, true);
    auto& rotation = turret.addComponent<game::TurretRotation>();
    rotation.turretBase = &base;
    rotation.turretBarrels = &barrels;
    rotation.Player = &s.create("Gunner Seat", &turret);
    rotation.turnRate = 90;
    rotation.layerMask = PhysicsWorld::kDefaultRaycastLayers & ~(1u << game::soldier::kPlayerLayer);
    rotation.setEnabled(false);  // the briefing's end starts it
    auto& firing = turret.addComponent<game::TurretFiring>();
    firing.fireRate = 0.12f;
    gunner::addGunEffects(s, firing, barrels, {0, 0, kMuzzleAhead});
    s.create("Trigger", &root).addComponent<game::FireMachineGun>();
    rig.camera->gameObject().addComponent<game::TurretAimDriver>().turret = &rotation;

    ui::UiBuilder ui(s);
    Image& fire = ui.image("Fire", *rig.driving,
                           {.anchor = ui::kBottomRight, .size = {120, 120}, .pos = {-90, 280}},
                           {0.7f, 0.2f, 0.15f, 0.85f});
    auto& button = fire.gameObject().addComponent<TouchButton>();
    button.buttonName = std::string(game::FireMachineGun::kFireButton);
    ui.label("Label", fire.gameObject(), {.text = "FIRE", .fontSize = 26});
    // The gun fires only while its heat bar holds a charge: below the mission bar.
    gunner::addHeatBar(s, *rig.driving, kHeatBarTop);
}

}  // namespace

void buildChaseMission(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(kLevel);

    const orbit::CarRig rig = orbit::buildCarRig(s);
    for (GameObject* g : {rig.car, &rig.camera->gameObject(), rig.touch, rig.driving})
        g->setParent(&root);
    GameObject& car = *rig.car;
    car.transform().setPositionAndRotation(w.ground(kCarStart, 0.1f), Quat::identity());
    // The camera orbits a point over the roof: from the van's own origin on the terrain its
    // view-collision ray would meet the ground at once and pull it onto the car.
    rig.camera->Target.TargetOffset = {0, 1.5f, 0};
    orbit::placeOrbitCamera(rig);
    car.setTag(std::string(game::soldier::kPlayerTag));
    // The hit box ("Car Body", the root's child 0's child 1) on the player's layer: the roof
    // gun's aim ray passes the jeep itself.
    if (GameObject* parts = car.child(0))
        if (GameObject* body = parts->child(1); body && body->name() == "Car Body")
            body->setLayer(game::soldier::kPlayerLayer);
    car.addComponent<game::CharacterStats>();
    car.addComponent<game::PlayerCarController>();
    roofGun(s, root, rig);

    const ChaseHud hud = chaseHud(s, root);
    GameObject& traffic = s.create("Enemy Traffic", &root);
    auto& spawner = traffic.addComponent<game::CreateVehicle>();
    spawner.Vehicle = &enemyCarTemplate(s);
    spawner.InstantiateNode = &lane(w, traffic, "Lane A", kLanes[0]);
    spawner.InstantiateNode2 = &lane(w, traffic, "Lane B", kLanes[1]);

    GameObject& zoneObj = s.create("Escape", &root);
    zoneObj.transform().setPosition(w.ground(kRoadX, kEscapeZ - 0.6f, 1.5f));
    zoneObj.addComponent<BoxCollider>().setSize({kRoadWidth + 6, 3, 1});
    auto& zone = zoneObj.addComponent<game::DestroyObjects>();
    zone.HowManyVehiclesToDestroy = kVehiclesToDestroy;
    zone.barReduceAmmout = kEscapeDrain;
    zone.Bar = hud.bar;
    zone.TextObj = hud.count;
    zone.TextYouWantToRightInEnemyLeft = kVehiclesLabel;

    GameObject& jeeps = s.create("Enemy Jeeps", &root);
    int n = 1;
    for (float z : kJeepTriggers)
        jeepTrigger(w, jeeps, n++, z);

    // The briefing: the jeep from behind on the road, then the road ahead to the wall.
    const std::vector<std::vector<missions::BriefingPose>> poses = {
        {lookPose(w, kCarStart + Vec2{-6, -10}, 3, kCarStart + Vec2{0, 6}, 1)},
        {lookPose(w, {kRoadX - 14, kCheckpointZ - 30}, 8, {kRoadX, kCheckpointZ + 40}, 1)},
    };
    const missions::Briefing b = missions::addBriefing(
        s, &root, nullptr, {"", ""}, {rig.driving, hud.canvas}, poses, orbit::kDialogueCamera);
    orbit::handOver(*b.dialogue, rig, b.camera);
    for (GameObject* g : {rig.driving, rig.touch, hud.canvas})
        w.levelEndHud.push_back(g);
}

}  // namespace content::world::env2east
