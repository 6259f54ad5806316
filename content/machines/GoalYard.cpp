/*
 * Builds a scene in which two soldiers run for a marked zone while a third stands beside it. The
 * player is placed early, as that fills in the HUD on which the mission and the bar are built. The
 * bar's holder is handed to the zone, and the soldiers come last, made from one template and each
 * given its own list of waypoints. Two arrivals at 0.5 each fill the bar.
 */
#include "content/machines/GoalYard.h"

#include <string>
#include <vector>

#include "content/machines/MachineKit.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemyCollisionBar.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/EnemyCount.h"

namespace content::machines {

namespace {

using engine::Vec3;

constexpr float kYardSize = 160;
constexpr Vec3 kZoneSize{8, 3, 8};

/// The mission bar across the top of the HUD over a dark back, on its holder (off until the
/// zone shows it).
engine::GameObject& missionBar(engine::Scene& s, const rig::RigHud& hud) {
    engine::GameObject& holder = s.create("Mission Bar");
    // Without a canvas the zone still gets a valid object, but one with no bar and left switched
    // on.
    if (!hud.canvas) return holder;
    ui::UiBuilder ui(s);
    const ui::Place place{.anchor = ui::kTop, .size = {360, 18}, .pos = {0, -80}};
    // Made before the bar at the same place, so that the bar is drawn over it.
    ui.image("MissionBarBack", *hud.canvas, place, {0.05f, 0.06f, 0.05f, 0.6f});
    engine::Image& bar = ui.image("MissionBar", *hud.canvas, place, {0.9f, 0.3f, 0.2f, 0.9f});
    bar.type = engine::ImageType::Filled;
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.fillAmount = 1;
    bar.raycastTarget = false;
    holder.addComponent<game::BarForCompletingAndOverGame>().Bar = &bar.gameObject();
    holder.setActive(false);
    return holder;
}

/// The zone: a trigger on a kinematic body, so that it meets the soldiers' body parts.
void goalZone(engine::Scene& s, engine::GameObject& bar) {
    engine::GameObject& z = s.create("Goal Zone");
    // Raised by half its height so that the box stands on the ground: 0 to 3 up and 4 to each side
    // of kGoalAt.
    z.transform().setPosition(kGoalAt + Vec3{0, kZoneSize.y / 2, 0});
    z.addComponent<engine::Rigidbody>().setIsKinematic(true);
    auto& box = z.addComponent<engine::BoxCollider>();
    box.setSize(kZoneSize);
    box.setIsTrigger(true);
    auto& zone = z.addComponent<game::EnemyCollisionBar>();
    zone.BarGameOverAndComplete = &bar;
    zone.fillAmount = kGoalFill;
    engine::GameObject& pad = s.create("Goal Pad", &z);
    pad.transform().setLocalPosition({0, -kZoneSize.y / 2 + 0.02f, 0});
    pad.transform().setLocalScale({kZoneSize.x, 0.04f, kZoneSize.z});
    pad.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = {
        0.85f, 0.2f, 0.15f, 1};
}

/// A soldier walking `points` to their end, waiting `wait` s at the first.
void runner(engine::Scene& s, const engine::GameObject& templ, const char* name,
            const std::vector<Vec3>& points, float wait) {
    // Needs at least two points: the start and the next one are read without a check.
    engine::GameObject& g = soldiers::placeSoldier(s, templ, name, points[0], points[1]);
    engine::GameObject& route = s.create(std::string(name) + " Route");
    auto* cb = g.getComponent<game::CommonBehavior>();
    if (!cb) return;
    for (size_t i = 0; i < points.size(); ++i) {
        engine::GameObject& wp = s.create("WP" + std::to_string(i), &route);
        wp.transform().setPosition(points[i]);
        game::WaypointsBase w;
        w.targetDestination = &wp;
        w.waitTime = i == 0 ? wait : 0;
        // The first point alone has a wait and the last alone stops the walk: Runner B gets waits
        // of 20, 0 and 0, and the stop at the third.
        w.stopList = i + 1 == points.size();
        cb->waypoints.push_back(w);
    }
}

void build(engine::Scene& s) {
    soldiers::buildYard(s, kYardSize);
    soldiers::skipBriefing();
    rig::addObjectPool(s);
    rig::RigHud hud;
    soldiers::placePlayer(s, {}, 0, false, &hud);
    addMission(s, hud);
    soldiers::yardBlock(s, "Low Wall", {0, 0.6f, 3}, {8, 1.2f, 0.5f}, {0.55f, 0.55f, 0.52f, 1});
    goalZone(s, missionBar(s, hud));

    auto& count = s.create("Enemy Count").addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    // Has to match the number of soldiers placed below.
    count.Counter = 3;
    const engine::GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    runner(s, enemy, "Runner A", {{-30, 0, 40}, {-12, 0, 52}, kGoalAt}, 0);
    // The route mirrors Runner A's, both about 36 long, so the wait is what sets the two arrivals
    // apart.
    runner(s, enemy, "Runner B", {{30, 0, 40}, {12, 0, 52}, kGoalAt}, kRunnerBWait);
    // 12 from the zone's centre is 8 outside its edge, and the wait of 1000 s holds the soldier
    // there.
    runner(s, enemy, "Stayer", {kGoalAt + Vec3{12, 0, 0}, kGoalAt + Vec3{12, 0, 1}}, 1000);
}

}  // namespace

void registerGoalYard(engine::SceneRegistry& registry) {
    registry.add(std::string(kGoalYard), build);
}

}  // namespace content::machines
