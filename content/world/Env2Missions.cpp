#include "content/world/Env2Missions.h"

#include <cmath>
#include <string_view>

#include "combat/CombatNames.h"
#include "content/hostages/Hostage.h"
#include "content/missions/MissionRoot.h"
#include "content/missions/MissionYard.h"
#include "content/soldiers/Soldier.h"
#include "content/world/Env2.h"
#include "content/world/Env2MissionKit.h"
#include "content/world/Env2Town.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyCollisionBar.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationState.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::world::env2 {

using namespace engine;

namespace {

constexpr float kWaveDelay = 0.5f;   ///< s between a wave's soldiers
constexpr float kBriefingLift = 14;  ///< m the briefing camera looks down from

float yawTowards(Vec2 from, Vec2 to) {
    return std::atan2(to.x - from.x, to.y - from.y) * mathf::kRad2Deg;
}

/// The soldiers' goal zone on mission 7's point: a trigger on a kinematic body (it meets the
/// soldiers' parts) filling the mission bar by a third for each soldier that reaches it.
void goalZone(World& w, const missions::KillAllRoot& r, Vec2 at) {
    GameObject& z = w.scene.create("EnemyCollisionBar", r.root);
    z.transform().setPosition(w.ground(at, 1.5f));
    z.addComponent<Rigidbody>().setIsKinematic(true);
    auto& box = z.addComponent<BoxCollider>();
    box.setSize({kGoalZone, 3, kGoalZone});
    box.setIsTrigger(true);
    auto& zone = z.addComponent<game::EnemyCollisionBar>();
    zone.BarGameOverAndComplete = &r.bar->gameObject();
    zone.fillAmount = kGoalFill;
}

missions::KillAllRoot killAll(World& w, int level, std::vector<std::vector<GameObject*>> waves,
                              bool bar, std::vector<GameObject*> templates = {}) {
    if (templates.empty()) templates = {w.soldierTemplate};
    return missions::buildKillAllRoot(w.scene, {.name = levelRootName(level),
                                                .waves = std::move(waves),
                                                .delay = kWaveDelay,
                                                .templates = std::move(templates),
                                                .marker = w.marker,
                                                .bar = bar});
}

/// The knife-fighting soldier as a wave template: its blows on the hostage drain the bar.
/// The controller hangs its own marker on every soldier, so the template's goes aside.
GameObject& meleeTemplate(Scene& s) {
    GameObject& spare = s.createTemplate("Spare Melee HUD");
    GameObject& t = soldiers::buildMeleeTemplate(s);
    if (auto* ai = t.getComponent<game::EnemyAI>(); ai && ai->HUD) {
        ai->HUD->setParent(&spare);
        ai->HUD = nullptr;
    }
    return t;
}

/// The hostage: a civilian standing idle, on the soldiers' layer with its stats, so that the
/// soldiers' sight meets it (their sight then tracks the hostage alone) and their knives reach
/// it; it is the mission's target.
void hostage(World& w, const missions::KillAllRoot& r, Vec2 at) {
    GameObject& g =
        hostages::buildPerson(w.scene, game::soldier::kHostage.data(), hostages::kShirtAndJeans);
    g.setParent(r.root);
    g.transform().setPositionAndRotation(w.ground(at), Quat::euler(0, 180, 0));
    g.setLayer(game::layer::kSoldier);
    auto& capsule = g.addComponent<CapsuleCollider>();
    capsule.setCenter({0, 0.9f, 0});
    capsule.setHeight(1.8f);
    capsule.setRadius(0.3f);
    g.addComponent<game::CharacterStats>();
    if (auto* anim = g.getComponent<Animation>()) {
        hostages::addFollowClips(*anim);
        if (AnimationState* idle = anim->state("Idled")) anim->clip = idle->clip();
    }
    r.controller->TargetOtherThenPlayer = &g;
}

}  // namespace

std::vector<GameObject*> spawnPoints(World& w, GameObject& parent, const std::string& name,
                                     const std::vector<Vec2>& at, Vec2 facing) {
    std::vector<GameObject*> out;
    for (size_t i = 0; i < at.size(); ++i) {
        GameObject& g = w.scene.create(name + "_" + std::to_string(i), &parent);
        g.transform().setPositionAndRotation(w.ground(at[i]),
                                             Quat::euler(0, yawTowards(at[i], facing), 0));
        out.push_back(&g);
    }
    return out;
}

std::vector<std::vector<missions::BriefingPose>> lookAt(
    const World& w, const std::vector<std::pair<Vec2, Vec2>>& fromLook, float lift) {
    std::vector<std::vector<missions::BriefingPose>> out;
    for (const auto& [from, look] : fromLook) {
        out.push_back({w.pose(from, lift, look, 1)});
    }
    return out;
}

void addLackFixer(World& w, GameObject& root) {
    std::vector<GameObject*> culled;
    if (GameObject* props = w.env.findChild(kProps))
        for (size_t i = 0; i < props->childCount(); ++i)
            if (GameObject* spot = props->child(i);
                spot->name().starts_with(kTreeSpot) && spot->childCount() > 0)
                culled.push_back(spot->child(0));
    if (GameObject* held = w.env.findChild(kStatic))
        for (size_t i = 0; i < held->childCount(); ++i) {
            const std::string_view n = held->child(i)->name();
            if (n.starts_with("House") || n.starts_with("Warehouse"))
                culled.push_back(held->child(i));
        }
    w.addLackFixer(root, std::move(culled));
}

/// 4: the hostage in the market square; soldiers come down the high street, then from the
/// west and the south, the knife fighters among them to beat it; the player keeps them off
/// for 130 s.
void buildMission4(World& w) {
    Scene& s = w.scene;
    GameObject& points = s.create("Spawn Points 4");
    const Vec2 h = kHostageAt;
    auto wave0 = spawnPoints(w, points, "Wave0",
                             {{-92, 66}, {-88, 70}, {-92, 74}, {-88, 78}, {-96, 82}, {-86, 86}}, h);
    auto wave1 = spawnPoints(w, points, "Wave1",
                             {{-162, 12},
                              {-162, 16},
                              {-160, -4},
                              {-92, -40},
                              {-88, -44},
                              {-92, -48},
                              {-120, -48},
                              {-116, -50}},
                             h);
    // Riflemen and knife fighters in turn: the knives go for the hostage.
    missions::KillAllRoot r =
        killAll(w, 4, {wave0, wave1}, true, {&meleeTemplate(s), w.soldierTemplate});
    points.setParent(r.root);
    hostage(w, r, h);
    r.controller->MeeleAttacklevel = true;
    missions::addBriefing(
        s, r.root, r.controller,
        {"They are bringing men to the square for the hostage.",
         "Soldiers will come down the high street first, then from the west.",
         "Keep them off the hostage for two minutes."},
        w.onFootHide(),
        lookAt(w, {{{-100, -20}, h}, {{-110, 30}, {-90, 75}}, {{-140, -20}, h}}, kBriefingLift));
    addLackFixer(w, *r.root);
    w.adopt(4, *r.root);
}

/// 7: the point in the east yard; the waves come down from the north-east and the player,
/// beside the point, has 30 s to stop every one before the first reach it.
void buildMission7(World& w) {
    Scene& s = w.scene;
    GameObject& points = s.create("Spawn Points 7");
    const Vec2 p = kPoint7;
    auto wave0 = spawnPoints(w, points, "Wave0", {{44, 2}, {48, -1}, {52, 2}, {56, -1}}, p);
    auto wave1 = spawnPoints(w, points, "Wave1", {{42, 6}, {46, 9}, {50, 6}, {54, 9}, {58, 6}}, p);
    missions::KillAllRoot r = killAll(w, 7, {wave0, wave1}, true);
    points.setParent(r.root);
    missions::addTarget(s, r, game::object::kPointForEnemies, w.ground(p),
                        missions::TargetLook::Point);
    goalZone(w, r, p);
    r.controller->EnablingObjects.emplace_back(&r.bar->gameObject());
    missions::addBriefing(s, r.root, r.controller,
                          {"Soldiers are on their way to the yard behind you.",
                           "Stop every one of them before they reach the point."},
                          w.onFootHide(),
                          lookAt(w, {{{20, -60}, p}, {{30, -30}, {50, 4}}}, kBriefingLift));
    addLackFixer(w, *r.root);
    w.adopt(7, *r.root);
}

/// 17: the warehouses' point seen from the hide on the knoll; soldiers come over the south
/// bridge for it, and those the shots alert turn on the hide within 50 m.
void buildMission17(World& w) {
    Scene& s = w.scene;
    GameObject& points = s.create("Spawn Points 17");
    const Vec2 p = kPoint17;
    auto wave0 =
        spawnPoints(w, points, "Wave0", {{-50, -72}, {-54, -68}, {-58, -74}, {-62, -70}}, p);
    auto wave1 = spawnPoints(w, points, "Wave1",
                             {{-70, -72}, {-74, -68}, {-78, -74}, {-66, -66}, {-82, -70}}, p);
    missions::KillAllRoot r = killAll(w, 17, {wave0, wave1}, false);
    points.setParent(r.root);
    missions::addTarget(s, r, game::object::kPointForEnemies2, w.ground(p),
                        missions::TargetLook::Point);
    r.controller->ActiveSniperHealth = true;
    missions::addBriefing(s, r.root, r.controller,
                          {"The warehouses' yard is the crossing point of their supplies.",
                           "Hold it from the knoll for a minute: shoot everyone who comes."},
                          w.sniperHide(),
                          lookAt(w, {{{-120, -165}, p}, {{-60, -140}, {-60, -70}}}, kBriefingLift));
    w.adopt(17, *r.root);
}

void placeStarts(std::array<Place, 20>& starts) {
    starts[7] = kStart4;
    starts[6] = kStart7;
    starts[16] = kStart17;
    starts[19] = kStart20;
}

void buildMissions(World& w) {
    buildMission4(w);
    buildMission7(w);
    buildMission17(w);
    buildMission20(w);
}

}  // namespace content::world::env2
