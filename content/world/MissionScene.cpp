#include "content/world/MissionScene.h"

#include <algorithm>
#include <memory>
#include <string>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Gun.h"
#include "combat/PlayerWeapons.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionRoot.h"
#include "content/missions/MissionScore.h"
#include "content/missions/MissionYard.h"
#include "content/rig/RigPool.h"
#include "content/sniper/ActionCamKit.h"
#include "content/soldiers/Soldier.h"
#include "content/world/MissionTable.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MarkerHud.h"
#include "missions/ActiveAndDisableCanvas.h"
#include "missions/ButtonController.h"
#include "missions/LackFixer.h"
#include "missions/TempGameManager.h"
#include "shell/ShellNames.h"

namespace content::world {

namespace {

using namespace engine;
using Director = game::TempGameManager;

constexpr int kEnvironments = 6;
constexpr const char* kRigs = "Rigs";
/// What the slow bullets see and the action shot's centre ray meets: the player's bullets'
/// layers (the soldiers' body parts, not their root capsules).
constexpr uint32_t kActionBulletLayers =
    PhysicsWorld::kDefaultRaycastLayers & ~(1u << game::layer::kSoldier);
constexpr const char* kControl = "Control";
constexpr const char* kSniperName = "Player";

Quat facing(float yaw) {
    return Quat::euler(0, yaw, 0);
}

void skyFor(GameObject* camera, const look::Daylight& day) {
    if (!camera) return;
    if (auto* cam = camera->getComponent<Camera>()) look::applySky(*cam, day);
}

/// The environment objects: this scene's built active with its map (the navigation bake
/// reads active objects only), the others empty and off.
GameObject& environments(Scene& s, Director& d, const WorldDef& def, env::Terrain*& terrainOut,
                         std::unique_ptr<env::Terrain>& terrain) {
    GameObject* own = nullptr;
    for (int i = 1; i <= kEnvironments; ++i) {
        GameObject& e = s.create("Env" + std::to_string(i));
        d.environmentField(i) = &e;
        if (i == def.environment) {
            own = &e;
        } else {
            e.setActive(false);
        }
    }
    if (!own) {  // a scene without its own field still needs ground
        s.engine().log().error("MissionScene: {0} has no environment {1}; built as Env1",
                               std::string(def.scene), def.environment);
        own = d.environment(1);
        own->setActive(true);
    }
    if (def.map) {
        terrain = std::make_unique<env::Terrain>(def.map(s, *own));
    } else {
        terrain = std::make_unique<env::Terrain>(env::TerrainShape{});
        terrain->build(s).setParent(own);
    }
    for (const auto& more : def.geometry)
        if (more) more(s, *own, *terrain);
    terrainOut = terrain.get();
    return *own;
}

/// C1's rig with its dog, waiting at the parking place until the director places its root;
/// its HUD under the root, so that path A's switching the rig off hides it too.
void controlRig(Scene& s, World& w, GameObject& rigs, const Vec3& parking, float yaw) {
    w.hud = rig::buildRigHud(s);
    w.control = rig::buildPlayerRig(s, w.hud, {0, 0, 0}, 0);
    GameObject& root = *w.control.root;
    root.setName(kControl);
    root.setParent(&rigs);
    root.transform().setPositionAndRotation(parking, facing(yaw));
    if (auto* fps = w.control.player->getComponent<game::FPSPlayer>())
        fps->removePrefabRoot = false;  // the director places the root
    w.hud.canvas->setParent(&root);
    // The action shot on foot: a shot that wins the draw at a soldier, a car, a surveillance
    // camera or a target model becomes the slow bullet.
    if (auto* inv =
            w.control.weapons ? w.control.weapons->getComponent<game::PlayerWeapons>() : nullptr) {
        const sniper::ActionCam kit =
            sniper::addActionCam(s, *w.control.mainCamera, kActionBulletLayers);
        sniper::wireInventory(*inv, kit, w.control, w.hud, kActionBulletLayers);
    }
    w.dog = dog::addDogRig(s, w.control, w.hud, parking + facing(yaw) * Vec3{1.5f, 0, -1.5f});
    for (GameObject* dogObj : w.dog.dogs)
        if (dogObj) {
            // The dogs move with the rig when the director places it; their agents follow.
            GameObject* group = dogObj->parent() ? dogObj->parent() : dogObj;
            if (group->parent() != &root) group->setParent(&root);
            break;
        }
    skyFor(w.control.mainCamera, w.daylight);
}

/// C4's rig, off, as "Player": what the director switches off in path A and places there.
void sniperRig(Scene& s, World& w, GameObject& rigs, const Vec3& parking) {
    w.sniperHud = sniper::buildSniperHud(s);
    w.sniper = sniper::buildSniperRig(s, w.sniperHud, parking);
    sniper::wireSniperHud(w.sniperHud, *w.sniper.set);
    const sniper::ActionCam kit =
        sniper::addActionCam(s, w.sniper.camera->gameObject(), kActionBulletLayers);
    for (game::Gun* gun : {w.sniper.rifle, w.sniper.carbine})
        if (gun) {
            gun->Model_ActionCam = kit.model;
            gun->bulletslow = kit.bulletslow;
        }
    GameObject& root = *w.sniper.root;
    root.setName(kSniperName);
    root.setParent(&rigs);
    w.sniperHud.canvas->setParent(&root);
    skyFor(&w.sniper.camera->gameObject(), w.daylight);
    root.setActive(false);
}

/// The snow-or-hill switch: a dressing for each under its own root, both off.
void snowOrHill(Scene& s, const World& w, const Vec3& at) {
    auto& sw = s.create("ActiveAndDisableCanvas").addComponent<game::ActiveAndDisableCanvas>();
    sw.CanvasObj = &s.create("CanvasObj");
    const auto dressing = [&](const char* rootName, const char* name, const Color& color,
                              float dx) -> GameObject& {
        GameObject& r = s.create(rootName);
        r.setActive(false);
        GameObject& g = s.create(name, &r);
        g.transform().setPosition(w.ground(at.x + dx, at.z, 0.02f));
        g.transform().setLocalScale({6, 0.04f, 6});
        g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
        return g;
    };
    sw.SnowObj = &dressing("Snow", "SnowObj", {0.94f, 0.95f, 0.98f, 1}, -4);
    sw.HillObj = &dressing("Hill", "HillObj", {0.4f, 0.5f, 0.3f, 1}, 4);
}

/// N1's enemy soldier as the missions' wave template; its own marker goes aside, as the
/// controllers hang their marker on every soldier they spawn.
GameObject& waveTemplate(Scene& s) {
    GameObject& spare = s.createTemplate("Spare Soldier HUD");
    GameObject& t = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    t.setName("Enemy Soldier");
    if (auto* ai = t.getComponent<game::EnemyAI>(); ai && ai->HUD) {
        ai->HUD->setParent(&spare);
        ai->HUD = nullptr;
    }
    return t;
}

}  // namespace

std::string levelRootName(int level) {
    return "Level_" + std::to_string(level);
}

Vec3 World::ground(float x, float z, float lift) const {
    return terrain.onGround(x, z, lift);
}
Vec3 World::ground(const Vec2& at, float lift) const {
    return ground(at.x, at.y, lift);
}

GameObject& World::start(int i) const {
    return *starts[size_t(std::clamp(i, 0, kStartTransforms - 1))];
}

Vec3 World::startFeet(int level) const {
    const MissionRow* row = missionRow(level);
    return start(row ? row->start : 0).transform().position();
}

GameObject& World::root(int level) {
    if (GameObject* r = director.level(level)) return *r;
    GameObject& r = scene.create(levelRootName(level));
    r.setActive(false);
    director.levelField(level) = &r;
    return r;
}

GameObject& World::adopt(int level, GameObject& r) {
    if (GameObject* old = director.level(level); old && old != &r)
        scene.engine().log().warning("MissionScene: Level_{0} built twice; the later kept", level);
    r.setName(levelRootName(level));
    r.setActive(false);
    director.levelField(level) = &r;
    return r;
}

missions::BriefingPose World::pose(const Vec2& from, float lift, const Vec2& at,
                                   float aimLift) const {
    const Vec3 eye = ground(from, lift);
    return {eye, Quat::lookRotation(ground(at, aimLift) - eye)};
}

game::LackFixer& World::addLackFixer(GameObject& root, std::vector<GameObject*> entries) {
    if (entries.size() < size_t(game::LackFixer::kMinEntries))
        scene.engine().log().warning(
            "MissionScene: {0} culls {1} objects; its culling removes itself", root.name(),
            entries.size());
    auto& fixer = scene.create(missions::kLackFixerObj, &root).addComponent<game::LackFixer>();
    fixer.Player = control.player;
    fixer.RunLackFixer = true;
    for (GameObject* g : entries)
        fixer.CombineObjs.emplace_back(g);
    return fixer;
}

std::vector<GameObject*> World::onFootHide() const {
    return {hud.canvas};
}
std::vector<GameObject*> World::sniperHide() const {
    return {sniper.root};
}

void buildMissionScene(Scene& s, const WorldDef& def) {
    // The director wakes first: it is the scene's first object.
    auto& director = s.create("TempGameManager").addComponent<Director>();
    std::unique_ptr<env::Terrain> terrainStore;
    env::Terrain* terrain = nullptr;
    GameObject& own = environments(s, director, def, terrain, terrainStore);
    look::addDaylight(s, def.daylight);
    rig::addObjectPool(s);

    World w{.scene = s,
            .terrain = *terrain,
            .director = director,
            .env = own,
            .daylight = def.daylight};
    const Vec3 parking = w.ground(def.parking.at);
    GameObject& rigs = s.create(kRigs);
    controlRig(s, w, rigs, parking, def.parking.yaw);
    sniperRig(s, w, rigs, parking + Vec3{0, 0, -6});
    director.Control = w.control.root;
    director.ControlSniper = w.sniper.root;

    for (int i = 0; i < kStartTransforms; ++i) {
        const Place& p = def.starts[size_t(i)];
        GameObject& t = s.create("PlayerStartingTransform_" + std::to_string(i));
        t.transform().setPositionAndRotation(w.ground(p.at), facing(p.yaw));
        director.PlayerStartingTransform.emplace_back(&t);
        w.starts[size_t(i)] = &t;
    }
    // Missions 21 to 30 stand on the parking ground, a few metres apart.
    for (int i = 0; i < kPositions; ++i)
        director.Player_Positions_AcordToLevel.push_back(
            w.ground(def.parking.at + Vec2{-12 + 3.0f * float(i % 9), 6 + 3.0f * float(i / 9)}));

    w.markers = &s.create(std::string(game::object::kMarkerCanvas));
    w.markers->addComponent<Canvas>().sortOrder = -1;  // under the controls
    w.markers->addComponent<MarkerHud>();
    w.buttons = w.hud.canvas->getComponent<game::ButtonController>();
    w.soldierTemplate = &waveTemplate(s);
    w.marker = &missions::buildEnemyMarkerTemplate(s);
    w.levelEndHud = {w.hud.canvas, w.sniperHud.canvas, w.markers};
    w.score = &missions::addScore(s, w.hud);
    if (w.hud.headShotSplash) missions::addSplashCounter(s, *w.hud.headShotSplash);

    for (const auto& build : def.missions)
        if (build) build(w);
    // Every story mission has a root here; another scene's mission finds an empty one.
    for (int n = 1; n <= kStoryMissions; ++n)
        w.root(n);

    snowOrHill(s, w, parking + Vec3{0, 0, 12});
    missions::addLevelEnd(s, w.levelEndHud, w.score);
}

}  // namespace content::world
