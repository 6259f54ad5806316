// Missions 5 and 19: the mounted gun in its nest. Waves of soldiers come over the field at the
// post (19's loop for good) while gun trucks stand off in it; the gunner counter counts their
// gunners, and the mission is won once both counters are done. A soldier's shot that reaches
// the gunner ends the post.
#include <string>
#include <vector>

#include "combat/PlayerCarController.h"
#include "combat/PlayerDead1.h"
#include "content/gunner/GunnerPost.h"
#include "content/machines/MachineKit.h"
#include "content/missions/MissionRoot.h"
#include "content/soldiers/Soldier.h"
#include "content/ui/UiBuilder.h"
#include "content/world/Env2East.h"
#include "content/world/Env2EastKit.h"
#include "content/world/Env2EastMissions.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "enemies/Turret.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace content::world::env2east {

namespace {

using namespace engine;

struct PostDef {
    Vec2 at;
    float yaw = 0;
    bool loop = false;
    /// Spawn points of each wave: (right, forward) m from the post.
    std::vector<std::vector<Vec2>> waves;
    std::vector<Vec2> trucks;  ///< (right, forward)
    std::vector<Vec2> guns;    ///< emplaced guns with a turret gunner (layer 29)
};

PostDef postDef(int level) {
    if (level == 19)
        return {.at = kNest19,
                .yaw = 180,
                .loop = true,
                .waves = {{{-18, 72}, {-6, 76}, {8, 74}, {20, 70}}, {{-25, 80}, {25, 82}}},
                .trucks = {{-34, 66}, {30, 78}},
                .guns = {{-12, 58}, {16, 60}}};
    return {.at = kNest5,
            .waves = {{{-16, 70}, {-4, 74}, {10, 72}}, {{-24, 78}, {0, 82}, {22, 76}}},
            .trucks = {{-30, 64}, {28, 74}},
            .guns = {}};
}

/// The soldiers hunt the gunner: his record, a body their sight and shots meet, tagged as the
/// player's, and the post's death the first such shot runs.
GameObject& postRecord(Scene& s, GameObject& root, const gunner::MountedGun& m) {
    GameObject& crew = *m.gunner;
    crew.setTag(std::string(game::soldier::kPlayerTag));
    // On the player's layer, as the soldiers' sight rays look for it; the gun's own aim ray
    // leaves from the barrels ahead of him.
    crew.setLayer(game::soldier::kPlayerLayer);
    auto& body = crew.addComponent<CapsuleCollider>();
    body.setCenter({0, 0.9f, 0});
    body.setHeight(1.8f);
    body.setRadius(0.35f);
    crew.addComponent<game::CharacterStats>();
    crew.addComponent<game::PlayerCarController>();
    auto& death = s.create("Gun Post Death", &root).addComponent<game::PlayerDead1>();
    death.IfCarMachineGunner = m.gunnerModel;
    death.ControlPanel = m.controls;
    return crew;
}

/// An emplaced gun whose gunner sits on a seat under it (layer 29): a kill silences the gun.
void emplacedGun(World& w, GameObject& parent, const std::string& name, const Vec2& at,
                 const Vec2& towards, const machines::Effects& fx) {
    game::Turret& gun = machines::buildGun(
        w.scene, {.name = name, .at = w.ground(at), .facing = w.ground(towards)}, fx);
    GameObject& g = gun.gameObject();
    g.setParent(&parent, true);
    GameObject& seat = w.scene.create("Seat", &g);
    seat.transform().setLocalPosition({0, 0, 0});
    if (GameObject* crew = g.findChild(name + " Gunner")) {
        crew->setParent(&seat, true);
        crew->setLayer(game::layer::kTurretGunner);
        crew->setName(std::string(gunner::kTurretGunner));
    }
}

/// "Gunners Left : " and its number on the root's canvas, beside the soldiers' read-out.
Text& gunnersLeft(Scene& s, GameObject& canvas) {
    ui::UiBuilder ui(s);
    Text& label = ui.label("Gunners Left Label", canvas,
                           {.anchor = ui::kTop, .size = {220, 36}, .pos = {-20, -116}},
                           {.text = "Gunners Left : ", .fontSize = 24});
    label.alignment = TextAnchor::MiddleRight;
    label.raycastTarget = false;
    Text& n = ui.label("GunnersLeft", label.gameObject(),
                       {.anchor = ui::kRight, .size = {60, 36}, .pos = {34, 0}},
                       {.text = "", .fontSize = 24});
    n.alignment = TextAnchor::MiddleLeft;
    n.raycastTarget = false;
    label.gameObject().setActive(false);
    return n;
}

}  // namespace

void buildGunPostMission(World& w, int level) {
    Scene& s = w.scene;
    const PostDef def = postDef(level);
    const Vec2 post = def.at;
    const auto place = [&](const Vec2& rf) { return ahead(post, def.yaw, rf.x, rf.y); };

    missions::KillAllRootDef rootDef;
    rootDef.name = levelRootName(level);
    rootDef.templates = {w.soldierTemplate};
    rootDef.marker = w.marker;
    rootDef.loop = def.loop;
    rootDef.delay = 1;
    std::vector<GameObject*> points;
    for (size_t i = 0; i < def.waves.size(); ++i) {
        auto& wave = rootDef.waves.emplace_back();
        for (size_t j = 0; j < def.waves[i].size(); ++j) {
            GameObject& p = groundPoint(w, "Spawn_" + std::to_string(i) + "_" + std::to_string(j),
                                        nullptr, place(def.waves[i][j]), post);
            wave.push_back(&p);
            points.push_back(&p);
        }
    }
    const missions::KillAllRoot r = missions::buildKillAllRoot(s, rootDef);
    GameObject& root = w.adopt(level, *r.root);
    GameObject& spawns = s.create("Spawn Points", &root);
    for (GameObject* p : points)
        p->setParent(&spawns, true);

    const gunner::MountedGun m = gunner::buildMountedGun(s, "Gun Post");
    m.root->setParent(&root);
    m.root->transform().setPositionAndRotation(w.ground(post), Quat::euler(0, def.yaw, 0));
    m.hud->setParent(&root);
    // The gunner yard's own read-outs: the counters here show theirs on the mission canvas.
    if (m.enemyLeft && m.enemyLeft->gameObject().parent())
        m.enemyLeft->gameObject().parent()->setActive(false);
    for (const char* yardOnly : {"CarBack", "CarHealth"})
        if (GameObject* g = m.hud->findChild(yardOnly)) g->setActive(false);
    GameObject& crew = postRecord(s, root, m);

    auto& c = *r.controller;
    c.ifMachineGunner = &crew;
    // Completion is the two counters' (the waves alone do not end it), and no target means
    // no timer here.
    c.DoNotCompleteAfterKillingAllEnemiesInSniperModeOfDestroyingTarget = false;
    c.Timer = nullptr;

    GameObject& trucks = s.create("Gun Trucks", &root);
    int n = 1;
    for (const Vec2& rf : def.trucks)
        gunTruck(w, trucks, "Gun Truck " + std::to_string(n++), place(rf), post);
    auto& gunners = trucks.addComponent<game::EnemyCount1>();
    gunners.KillAllEnemies = true;
    gunners.EnemyLeft = &gunnersLeft(s, *r.canvas);
    GameObject& panel = missions::buildObjectivePanel(s, *r.canvas, "Objective Panel");
    gunners.ObjectiveKillAllEnemies =
        &missions::addPanelEntry(s, panel, "Gunners", "GUN TRUCKS SILENCED");
    gateTogether(s, root, *r.counter, gunners);

    if (!def.guns.empty()) {
        const machines::Effects fx = machines::buildEffects(s);
        GameObject& guns = s.create("Emplaced Guns", &root);
        n = 1;
        for (const Vec2& rf : def.guns)
            emplacedGun(w, guns, "Emplaced Gun " + std::to_string(n++), place(rf), post, fx);
    }

    // The briefing: over the field from behind the post, then the trucks from the side.
    const Vec2 behind = ahead(post, def.yaw, 6, -10), field = ahead(post, def.yaw, 0, 60);
    const Vec2 side = ahead(post, def.yaw, -40, 40), trucksAt = place(def.trucks.front());
    const std::vector<std::vector<missions::BriefingPose>> poses = {
        {lookPose(w, behind, 4, field, 2)},
        {lookPose(w, side, 6, trucksAt, 1)},
    };
    missions::addBriefing(s, &root, r.controller, {"", ""}, {m.hud, r.canvas}, poses);
    w.levelEndHud.push_back(m.hud);
}

}  // namespace content::world::env2east
