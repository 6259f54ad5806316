// The depot's mission roots: 6, the waypoint chain past the ammunition dump's time bomb, and
// 9, the chain through the office's terminal to a charge planted on the fuel store.
#include <string>
#include <vector>

#include "content/devices/DeviceKit.h"
#include "content/env/Road.h"
#include "content/look/Daylight.h"
#include "content/missions/MissionBriefing.h"
#include "content/soldiers/YardKit.h"
#include "content/world/Env3Depot.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Marker.h"
#include "missions/Bomb.h"
#include "missions/ButtonController.h"
#include "missions/HackSystem.h"
#include "missions/PointCollision.h"
#include "missions/PointsCollection.h"
#include "missions/bombPlanting.h"

namespace content::world::env3depot {

namespace {

using namespace engine;
using devices::ObjectivePanel;

constexpr float kHackSpeed = 0.4f;   ///< bar fill a second: 2.5 s at the terminal
constexpr float kPlantSpeed = 0.4f;  ///< the same at the charge site
constexpr float kChargeFuse = 10;    ///< s from planting to the fuel store's blast
constexpr float kPointHeight = 3;    ///< m, the triggers' height
constexpr Vec3 kGateTrigger{2 * kGateHalf, kPointHeight, 2};  ///< across the south gate
constexpr Vec2 kGateOutside{kSouthGateX, -kDepotHalfZ - 10};  ///< where the gate guards look
constexpr float kBeamHeight = 5;                              ///< m, the charge site's beam
/// m: the points stand on the yard's roads, their strips painted over the asphalt.
constexpr float kOnRoad = env::kRoadThickness;
constexpr Color kCharge{0.24f, 0.27f, 0.18f, 1}, kLamp{0.9f, 0.1f, 0.08f, 1};
constexpr Color kStepMarker{0.95f, 0.8f, 0.15f, 1};
constexpr Color kScorch{0.08f, 0.07f, 0.06f, 1}, kFlame{0.95f, 0.45f, 0.1f, 1};

GameObject& box(Scene& s, const std::string& name, GameObject& parent, const Vec3& centre,
                const Vec3& size, const Color& color) {
    GameObject& g = s.create(name, &parent);
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    return g;
}

/// The HUD marker that leads the player to `g` while it is on: the chain's current step.
void mark(GameObject& g) {
    g.addComponent<Marker>().color = kStepMarker;
}

struct Guard {
    const char* name;
    Vec2 at, facing;
};

/// "Guards": the enemy soldiers standing at their posts, under the root.
void guards(World& w, GameObject& root, const std::vector<Guard>& posts) {
    GameObject& group = w.scene.create("Guards", &root);
    if (!w.soldierTemplate) {
        w.scene.engine().log().error("Env3Depot: no soldier template; the guards are left out");
        return;
    }
    for (const Guard& g : posts)
        soldiers::placeSoldier(w.scene, *w.soldierTemplate, g.name, w.ground(g.at),
                               w.ground(g.facing))
            .setParent(&group);
}

/// The root's own prop culling round the rig: the depot's props culled beyond its reach, the
/// walls and buildings under "Static" left drawn.
void lackFixer(World& w, GameObject& root) {
    std::vector<GameObject*> culled;
    for (const char* group : {kDepotProps, kDepotStatic})
        if (GameObject* g = w.env.findChild(std::string(kDepotObject) + "/" + group))
            for (size_t i = 0; i < g->childCount(); ++i)
                if (g->child(i)->getComponent<MeshRenderer>()) culled.push_back(g->child(i));
    w.addLackFixer(root, std::move(culled));
}

/// A briefing pose `lift` m over `from`, looking at `target` (on the ground, `aim` m up).
missions::BriefingPose pose(const World& w, const Vec2& from, float lift, const Vec2& target,
                            float aim = 1.5f) {
    return w.pose(from, lift, target, aim);
}

void briefing(World& w, GameObject& root, std::vector<std::string> lines,
              const std::vector<std::vector<missions::BriefingPose>>& poses) {
    // The steps' HUD markers wait with the HUD: they follow the rig's camera, not the
    // briefing's.
    std::vector<GameObject*> hide = w.onFootHide();
    if (w.markers) hide.push_back(w.markers);
    const missions::Briefing b =
        missions::addBriefing(w.scene, &root, nullptr, std::move(lines), std::move(hide), poses);
    if (b.camera)
        if (auto* cam = b.camera->getComponent<Camera>()) look::applySky(*cam, w.daylight);
}

/// The chain's object with its legs "Leg_1" ..; the points go under them.
struct Chain {
    game::PointsCollection* points = nullptr;
    std::vector<GameObject*> legs;
};

Chain chain(Scene& s, GameObject& root, int legs) {
    GameObject& c = s.create("Chain", &root);
    Chain out{&c.addComponent<game::PointsCollection>(), {}};
    for (int i = 1; i <= legs; ++i)
        out.legs.push_back(&s.create("Leg_" + std::to_string(i), &c));
    return out;
}

/// Lists `points` in order; all but the first wait, off, for their turn.
void order(Chain& c, const std::vector<GameObject*>& points) {
    for (size_t i = 0; i < points.size(); ++i) {
        c.points->Points.emplace_back(points[i]);
        if (i > 0) points[i]->setActive(false);
    }
}

/// Mission 6: through the gate to the ammunition dump, where a time bomb shows; clear of its
/// blast to Warehouse B's door, then back out through the gate. The HUD's blast button sets
/// off the charges beside the dump, not the time bomb, whose countdown steps the chain on.
void mission6(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(6);
    const ObjectivePanel panel = devices::buildObjectivePanel(s, &root);
    Chain c = chain(s, root, 4);
    auto& p1 =
        devices::chainPoint(s, "Point_1", *c.legs[0], w.ground(kGate, kOnRoad), kGateTrigger);
    auto& p2 = devices::chainPoint(s, "Point_2", *c.legs[1], w.ground(kAmmoDump, kOnRoad),
                                   {6, kPointHeight, 6});
    GameObject& bomb = devices::timeBomb(s, *c.legs[1], w.ground(kTimeBombAt));
    auto& p3 = devices::chainPoint(s, "Point_3", *c.legs[2], w.ground(kWarehouseBDoor, kOnRoad),
                                   {6, kPointHeight, 3});
    auto& p4 =
        devices::chainPoint(s, "Point_4", *c.legs[3], w.ground(kGate, kOnRoad), kGateTrigger);
    p1.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_1", "GATE TAKEN", "FIND THE AMMUNITION DUMP");
    p2.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_2", "BOMB SET", "GET CLEAR OF THE BOMB");
    p2.Bomb = &bomb;
    p3.Objective_Which_Is_Completed = &devices::objectiveEntry(
        s, panel, "Objective_3", "WAREHOUSE REACHED", "HEAD BACK TO THE GATE");
    p4.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_4", "DEPOT CLEARED", "MISSION COMPLETE");
    for (game::PointCollision* p : {&p1, &p2, &p3, &p4})
        mark(p->gameObject());
    // The bomb is entry 2: its blast's index step passes over it to Point_3.
    order(c, {&p1.gameObject(), &p2.gameObject(), &bomb, &p3.gameObject(), &p4.gameObject()});

    for (size_t i = 0; i < std::size(kCharges); ++i) {
        GameObject& charge = box(s, "Charge_" + std::to_string(i + 1), root,
                                 w.ground(kCharges[i], 0.15f), {0.45f, 0.3f, 0.35f}, kCharge);
        box(s, "Lamp", charge, w.ground(kCharges[i], 0.33f), {0.2f, 0.2f, 0.2f}, kLamp);
        if (w.buttons) w.buttons->Bombs.emplace_back(&charge);
    }
    guards(w, root,
           {{"Guard_Gate_W", {kSouthGateX - 11, -60}, kGateOutside},
            {"Guard_Gate_E", {kSouthGateX + 10, -59}, kGateOutside},
            {"Guard_Dump_1", {-116, 9}, kGate},
            {"Guard_Dump_2", {-128, 8}, kGate},
            {"Guard_Dump_3", {-121, -8}, kGate},
            {"Guard_Warehouse", {-144, -28}, kAmmoDump}});
    // The lines' texts come from the mission's keys; these stand in for them.
    briefing(w, root,
             {"A time bomb waits at the enemy depot. Follow the markers to reach it.",
              "Once the bomb is armed, you have sixty seconds. Get clear before it goes off."},
             {{pose(w, {kSouthGateX + 14, -kDepotHalfZ - 24}, 14, kAmmoDump)},
              {pose(w, {-106, -16}, 8, kTimeBombAt, 0.3f)}});
    lackFixer(w, root);
}

/// The charge the site holds once planted: a fused bomb whose blast wrecks the store and
/// steps the chain on to the way out.
void fusedCharge(World& w, game::bombPlanting& site, GameObject& holder) {
    GameObject* planted = site.gameObject().child(game::bombPlanting::kOnChild);
    if (!planted) return;
    auto& fuse = planted->addComponent<game::Bomb>();
    fuse.timeRemaining = kChargeFuse;
    GameObject& fire = w.scene.create("FuelStoreFire", &holder);
    const Vec2 wall{kFuelStore.x + kFuelWidth / 2 + 0.3f, kFuelStore.y};
    box(w.scene, "Scorch", fire, w.ground(wall, 0.02f), {0.6f, 0.04f, 3}, kScorch);
    for (int i = 0; i < 3; ++i)
        box(w.scene, "Flame " + std::to_string(i), fire,
            w.ground(wall + Vec2{0, -1 + float(i)}, 0.5f + 0.3f * float(i % 2)),
            {0.4f, 1 + 0.6f * float(i % 2), 0.4f}, kFlame);
    fire.setActive(false);
    fuse.TickObj = &fire;
}

/// Mission 9: through the gate to the office, the terminal hacked, which shows the charge
/// site on the fuel store; planted, its fuse runs, and its blast shows the way out.
void mission9(World& w) {
    Scene& s = w.scene;
    GameObject& root = w.root(9);
    const ObjectivePanel panel = devices::buildObjectivePanel(s, &root);
    Chain c = chain(s, root, 5);
    auto& p1 =
        devices::chainPoint(s, "Point_1", *c.legs[0], w.ground(kGate, kOnRoad), kGateTrigger);
    auto& p2 = devices::chainPoint(s, "Point_2", *c.legs[1], w.ground(kOfficeDoor, kOnRoad),
                                   {3, kPointHeight, 2});
    auto& p3 = devices::chainPoint(s, "Point_3", *c.legs[2], w.ground(kOffice), {});
    GameObject& hacked = devices::objectiveEntry(s, panel, "Objective_3", "TERMINAL HACKED",
                                                 "PLANT A CHARGE ON THE FUEL STORE");
    devices::hackTerminal(s, p3.gameObject(), terminalAt(w.terrain), 0, hacked, kHackSpeed);
    GameObject& site = s.create("ChargeSite", c.legs[3]);
    auto& plant = devices::plantSite(s, &site, "PlantSite_Fuel", plantSiteAt(w.terrain), 0,
                                     kPlantSpeed, w.ground(kFuelStore).y, kBeamHeight);
    fusedCharge(w, plant, site);
    auto& p5 =
        devices::chainPoint(s, "Point_5", *c.legs[4], w.ground(kGate, kOnRoad), kGateTrigger);
    p1.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_1", "GATE TAKEN", "GET INTO THE OFFICE");
    p2.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_2", "OFFICE REACHED", "HACK THE TERMINAL");
    p3.Objective_Which_Is_Completed = &hacked;
    p5.Objective_Which_Is_Completed =
        &devices::objectiveEntry(s, panel, "Objective_5", "DEPOT DESTROYED", "MISSION COMPLETE");
    for (game::PointCollision* p : {&p1, &p2, &p3, &p5})
        mark(p->gameObject());
    mark(plant.gameObject());
    // The site is entry 3: its charge's blast steps the chain over it to the gate.
    order(c, {&p1.gameObject(), &p2.gameObject(), &p3.gameObject(), &site, &p5.gameObject()});

    guards(w, root,
           {{"Guard_Gate_W", {kSouthGateX - 10, -59}, kGateOutside},
            {"Guard_Gate_E", {kSouthGateX + 11, -60}, kGateOutside},
            {"Guard_Office_1", {-98, 35}, kGate},
            {"Guard_Office_2", {-112, 37}, kGate},
            {"Guard_Yard", {-130, 18}, kGate},
            {"Guard_Fuel_1", {-157, 10}, {-120, 0}},
            {"Guard_Fuel_2", {-156, -7}, {-120, 0}}});
    briefing(w, root,
             {"We need the enemy's data and their base wrecked. Follow the markers.",
              "Hack the terminal and plant the bomb. Hold your aim until each job is done."},
             {{pose(w, {-86, 22}, 10, kOffice, 2)}, {pose(w, {-144, -14}, 7, kFuelStore, 2)}});
    lackFixer(w, root);
}

}  // namespace

void buildMissions(World& w) {
    mission6(w);
    mission9(w);
}

}  // namespace content::world::env3depot
