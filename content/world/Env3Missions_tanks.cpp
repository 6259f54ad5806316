// Mission 3: three tanks about the motor pool, the player inside the gate with the rocket
// launcher (his first weapon in this mission); each tank's wreck lowers the tank counter.
#include <string>
#include <string_view>

#include "content/machines/MachineKit.h"
#include "content/ui/UiBuilder.h"
#include "content/world/Env3Missions.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/MachineNames.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "missions/EnemyTankCount.h"

namespace content::world::env3missions {

using namespace engine;

namespace {

// Puts the mission together under its level root: the tank counter, its label, the tanks as the
// counter's children, then the briefing and the culling. The counter must exist before the tanks
// because buildTank takes it as an argument, and it reaches the label through a pointer. The small
// tables below supply what differs from tank to tank.
constexpr int kLevel = 3;
constexpr float kEye = 1.7f;  ///< m

// Entry i here, in kTankWheels and in kTankTags belongs to kTankAt[i] and kTankYaw[i]. The loop is
// bounded by kTankAt alone, so a fourth place needs a fourth entry in each table.
const Color kTankColors[] = {
    {0.33f, 0.36f, 0.24f, 1}, {0.36f, 0.34f, 0.28f, 1}, {0.3f, 0.32f, 0.3f, 1}};
constexpr int kTankWheels[] = {5, 5, 6};  ///< a track, as each model has
constexpr std::string_view kTankTags[] = {game::machine::kRussianTank, game::machine::kRussianTank2,
                                          game::machine::kAmericanTank};

}  // namespace

void buildTanks(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(kLevel);
    GameObject& canvas = missionCanvas(s, root, kLevel);

    GameObject& counter = s.create(kTanks, &root);
    auto& tc = counter.addComponent<game::EnemyTankCount>();
    ui::UiBuilder ui(s);
    Text& left =
        ui.label(kTankCount, canvas, {.anchor = ui::kTop, .size = {220, 44}, .pos = {0, -40}},
                 {.text = " 3 / 3", .fontSize = 30});
    left.raycastTarget = false;
    tc.TextObj = &left.gameObject();

    // The tanks' health bars on this mission's canvas, not on the shared HUD.
    rig::RigHud hud = w.hud;
    // Only this copy is redirected: w.hud.canvas must go on naming the shared canvas, which
    // World::onFootHide returns to other missions.
    hud.canvas = &canvas;
    const machines::Effects fx = machines::buildEffects(s);
    for (size_t i = 0; i < std::size(kTankAt); ++i) {
        const machines::TankParts tank =
            machines::buildTank(s,
                                {.name = "Tank " + std::to_string(i + 1),
                                 .tag = std::string(kTankTags[i]),
                                 .wheels = kTankWheels[i],
                                 .at = w.ground(kTankAt[i]),
                                 .yaw = kTankYaw[i],
                                 .color = kTankColors[i]},
                                &counter, fx, hud);
        // A tank may come back without an aim. The player is already there to be its target, since
        // controlRig runs before the missions are built.
        if (tank.aim) {
            tank.aim->Target = w.control.player;
            tank.aim->StopWhenEnemySpotted = true;
        }
    }

    const Vec3 start = w.ground(kTanksPlace.at, kEye);
    // One camera view for each line, three of each; the test holds the two counts equal.
    briefing(w, root,
             {"Enemy armour holds the motor pool.", "Three tanks: take each out with rockets.",
              "Keep to cover; their guns reach eighty metres."},
             {{start + Vec3{-6, 14, -10}, w.ground(kTankAt[0])},
              {w.ground(kTankAt[1]) + Vec3{-18, 6, -8}, w.ground(kTankAt[1])},
              {w.ground(kTankAt[2]) + Vec3{-14, 8, -18}, w.ground(kTankAt[2])}});
    culling(w, root);
}

}  // namespace content::world::env3missions
