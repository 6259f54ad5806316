/*
 * Builds a shooting range where vans drive down two parallel paths towards a wall that serves as
 * the escape zone. The paths and the van template are made first and handed to the spawner, which
 * holds pointers to them. Placing the player fills the HUD record, so the zone's read-outs and the
 * score come after him.
 */
#include "content/machines/VehicleYard.h"

#include <string>
#include <utility>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/machines/Car.h"
#include "content/machines/RoadKit.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionScore.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "content/soldiers/YardKit.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CarHealth.h"
#include "enemies/CarPath.h"
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyObjects.h"
#include "enemies/DestroyTank.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "missions/ScorePoints.h"

namespace content::machines {

namespace {

using namespace engine;

constexpr float kRoadNodes[] = {20, 60, 100, 140, 175};  ///< z; the last beyond the wall
constexpr Color kVanPaint{0.55f, 0.2f, 0.12f, 1};
constexpr int kDeepReserve = 9000;  ///< rounds: the yard never runs dry
constexpr float kSight = 220;       ///< m: the escape wall shows through the haze

/// The two paths, their nodes along +Z, on one strip of road.
std::pair<game::CarPath*, game::CarPath*> roads(Scene& s) {
    game::CarPath* paths[2] = {};
    int n = 0;
    // Only x is taken from the start point; the nodes' z values come from kRoadNodes. Its first
    // entry, 20, repeats the z of both starts, so the two must be changed together.
    for (const auto& [name, start] :
         {std::pair{kRoadA, kRoadAStart}, std::pair{kRoadB, kRoadBStart}}) {
        GameObject& root = s.create(name);
        paths[n] = &root.addComponent<game::CarPath>();
        paths[n++]->lineColor = {1, 0.8f, 0.2f, 1};
        int i = 0;
        for (float z : kRoadNodes)
            s.create("P" + std::to_string(i++), &root).transform().setPosition({start.x, 0, z});
    }
    const float mid = (kRoadAStart.x + kRoadBStart.x) / 2;
    const float from = kRoadAStart.z - 10;
    // With starts at x 0 and 4 the strip is centred on x = 2 and, 10 m wide, covers -3 to 7. It
    // runs from z = 10 to 150, so its centre is z = 80 and its length 140.
    road(s, "Road", {mid, 0, (from + kEscapeZ) / 2}, {10, kEscapeZ - from});
    return {paths[0], paths[1]};
}

/// The van the spawner clones: driving its path, with an inert traffic driver beside (so one
/// escape meets both of the zone's tests), its body's health bar and wreck.
GameObject& carTemplate(Scene& s) {
    GameObject& root = s.createTemplate(kEnemyCar);
    const Car car = buildCar(s, root, kVanPaint);
    // This local hides the namespace of the same name for the rest of the function.
    auto& engine = addPathDriver(car, kEnemyCarSpeed);
    auto& traffic = root.addComponent<game::AIVehicle>();  // status Player: it never drives
    auto& health = car.body->addComponent<game::CarHealth>();
    GameObject& bar = s.create("Health Bar", &root);
    auto& fill = bar.addComponent<Image>();
    fill.type = ImageType::Filled;
    health.HealthBar = &fill;
    // One wreck component serves both drivers, which are pointed at it below, so either one leads
    // to the same wreck and the same list of body parts.
    auto& wreck = car.body->addComponent<game::DestroyTank>();
    wreck.DestroyBody = car.wreck;
    wreck.OriginalCarBodyParts.assign(car.parts.begin(), car.parts.end());
    engine.destroyTank = &wreck;
    traffic.destroyTank = &wreck;
    return root;
}

void escape(Scene& s, const rig::RigHud& hud) {
    // The box is 1 m deep, so a centre half a metre past kEscapeZ puts its near face exactly
    // there. Its 16 m width spans x from -6 to 10, across both paths.
    GameObject& wall = yardWall(s, kEscape, {2, 1.5f, kEscapeZ + 0.5f}, {16, 3, 1});
    auto& zone = wall.addComponent<game::DestroyObjects>();
    zone.HowManyVehiclesToDestroy = kVehiclesToDestroy;
    // At half the bar per car, two escapes use up a full bar.
    zone.barReduceAmmout = kEscapeDrain;
    const MissionHud m = addMissionHud(s, hud, "Vehicles Left :", kVehiclesLeft);
    zone.Bar = m.bar;
    zone.TextObj = m.count;
    // The same words as the label above, given separately: change both together.
    zone.TextYouWantToRightInEnemyLeft = "Vehicles Left :";
}

// Expects the rig's weapons object to carry PlayerWeapons, which is used unchecked. An empty slot
// or a gun without WeaponBehavior only skips the tuning; the slot is still chosen as the first
// weapon.
void holdAutomatic(const rig::PlayerRig& r) {
    auto& inv = *r.weapons->getComponent<game::PlayerWeapons>();
    if (auto& gun = inv.weaponOrder[size_t(rig::kSmgSlot)])
        if (auto* w = gun->getComponent<game::WeaponBehavior>()) {
            w->haveWeapon = true;
            w->ammo = kDeepReserve;
            // With no spread and no kick, hits depend on the aim alone and can be repeated.
            w->shotSpread = 0;
            w->useWeaponKick = false;
        }
    inv.firstWeapon = rig::kSmgSlot;
}

void build(Scene& s) {
    buildGround(s, 360, kSight);
    soldiers::skipBriefing();
    rig::addObjectPool(s);
    const auto [roadA, roadB] = roads(s);
    rig::RigHud hud;
    const rig::PlayerRig player = soldiers::placePlayer(s, {}, 0, false, &hud);
    holdAutomatic(player);
    escape(s, hud);
    auto& spawner = s.create("Vehicle Spawner").addComponent<game::CreateVehicle>();
    // The template is built here, once; the spawner keeps its address.
    spawner.Vehicle = &carTemplate(s);
    spawner.InstantiateNode = roadA;
    spawner.InstantiateNode2 = roadB;
    game::ScorePoints& score = missions::addScore(s, hud);
    score.VehicleDestroyPoints = kVehiclePoints;
    missions::addLevelEnd(s, {}, &score);
}

}  // namespace

void registerVehicleYard(SceneRegistry& registry) {
    registry.add(std::string(kVehicleYard), build);
}

}  // namespace content::machines
