/*
 * Builds a tank range around the player: one tank ahead, one on patrol and one far off, each made
 * by the same tank builder and then wired by hand. The player comes early because placing him
 * fills the HUD record that the mission, the counter and the tanks are handed afterwards. The
 * first two tanks are created under the counter object, the third outside it.
 */
#include "content/machines/TankYard.h"

#include <cmath>
#include <string>

#include "combat/PlayerWeapons.h"
#include "content/machines/MachineKit.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/EnemyTankController.h"
#include "enemies/EnemyTankMovement.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/MachineNames.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/EnemyTankCount.h"

namespace content::machines {

namespace {

using engine::Vec3;

constexpr float kYardSize = 600;  ///< m across: the patrol square lies inside

/// The counter whose children are the mission's tanks, its read-out under the HUD's top.
engine::GameObject& tankCounter(engine::Scene& s, const rig::RigHud& hud) {
    engine::GameObject& counter = s.create("Tanks");
    auto& tc = counter.addComponent<game::EnemyTankCount>();
    // Without a canvas there is no read-out: the counter is still made, with its TextObj left as
    // it was.
    if (hud.canvas) {
        ui::UiBuilder ui(s);
        engine::Text& t = ui.label("TankCount", *hud.canvas,
                                   {.anchor = ui::kTop, .size = {220, 44}, .pos = {0, -40}},
                                   {.text = " 2 / 2", .fontSize = 30});
        tc.TextObj = &t.gameObject();
    }
    return counter;
}

// Hangs one marker per corner under a common parent and gives the movement that parent. Child
// order follows the array, from P0 at (150, 150) in x and z to P3 at (150, 250), so reordering the
// corners reorders the route's children.
void patrolPath(engine::Scene& s, game::EnemyTankMovement& m) {
    engine::GameObject& path = s.create("Patrol Path");
    int i = 0;
    for (const Vec3& corner : kPatrolCorners) {
        engine::GameObject& p = s.create("P" + std::to_string(i++), &path);
        p.transform().setPosition(corner);
    }
    m.pathGroup = &path;
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kYardSize);
    soldiers::skipBriefing();
    rig::addObjectPool(s);
    rig::RigHud hud;
    const rig::PlayerRig player = soldiers::placePlayer(s, {}, 0, false, &hud);
    // If the launcher isn't in the weapon table, firstWeapon keeps its default.
    if (const rig::WeaponDef* rpg = rig::findWeapon(game::machine::kRpg))
        player.weapons->getComponent<game::PlayerWeapons>()->firstWeapon = rpg->slot;
    addMission(s, hud);
    const Effects fx = buildEffects(s);

    engine::GameObject& counter = tankCounter(s, hud);
    // Yaw 180 points the hull back at the player at the origin. The turret's 150 degrees are local
    // to its parent, so they add to the hull's turn.
    TankParts tank = buildTank(s, {.name = "Tank", .at = kTankAt, .yaw = 180}, &counter, fx, hud);
    tank.aim->Target = player.player;
    tank.aim->StopWhenEnemySpotted = true;
    tank.turret->transform().setLocalEulerAngles({0, kTankTurretAway, 0});

    TankParts patrol = buildTank(s,
                                 {.name = "Patrol Tank",
                                  .tag = std::string(game::machine::kRussianTank),
                                  .wheels = 5,
                                  .at = kPatrolCorners[3],
                                  .yaw = 90,
                                  .color = {0.36f, 0.34f, 0.28f, 1}},
                                 &counter, fx, hud);
    auto& move = patrol.root->addComponent<game::EnemyTankMovement>();
    patrolPath(s, move);

    // Off the player's left front, facing him, beyond the gun's 80 m.
    const float a = -30 * 3.14159265f / 180;
    // At -30 degrees the sine is -0.5 and the cosine about 0.866, which gives x = -42.5 and z =
    // 73.6. Yaw 150 is that bearing plus 180, hence back towards the origin.
    const Vec3 far{kFarTankDistance * std::sin(a), 0, kFarTankDistance * std::cos(a)};
    // The null parent keeps this tank out of the counter's children, which stay at the two its
    // text starts with.
    TankParts farTank = buildTank(s,
                                  {.name = "Far Tank",
                                   .tag = std::string(game::machine::kAmericanTank2),
                                   .wheels = 6,
                                   .at = far,
                                   .yaw = 150,
                                   .color = {0.3f, 0.32f, 0.3f, 1}},
                                  nullptr, fx, hud);
    farTank.aim->Target = player.player;
}

}  // namespace

void registerTankYard(engine::SceneRegistry& registry) {
    registry.add(std::string(kTankYard), build);
}

}  // namespace content::machines
