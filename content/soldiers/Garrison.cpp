#include "content/soldiers/Garrison.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "combat/CombatNames.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/shell/ShellAudio.h"
#include "content/soldiers/Soldier.h"
#include "enemies/CommonBehavior.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "enemies/WaypointsBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavBaker.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/ScorePoints.h"
#include "missions/TempGameManager.h"
#include "shell/SoundEffectsHelper.h"

namespace content::soldiers {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;
constexpr int kFrameRate = 30;
constexpr float kDegrees = 180 / std::numbers::pi_v<float>;

/// A ring of routes: each a tangent of the circle, spread evenly over the sector ahead.
struct Ring {
    float radius;  ///< m from the player to each route's middle
    int routes;
};
constexpr Ring kRings[] = {{28, 9}, {36, 11}, {44, 13}, {52, 14}};
constexpr float kSector = 220;       ///< degrees of the view the routes spread over, ahead
constexpr float kWallLength = 4.5f;  ///< m
constexpr float kWallHeight = 1;     ///< m: a crouching soldier hides, a standing one shoots
constexpr float kWallDepth = 0.7f;
constexpr float kSlotOffset = 0.8f;  ///< m from the wall's middle to its slots
constexpr float kWallSector = 210;   ///< degrees the walls spread over, ahead
constexpr float kPlinthSide = 4;     ///< m: the mesh keeps a top this wide, less its margins

constexpr Color kGround{0.42f, 0.4f, 0.3f, 1};
constexpr Color kSandbag{0.62f, 0.55f, 0.4f, 1};
constexpr Color kPlinth{0.5f, 0.49f, 0.46f, 1};

/// The direction `degrees` clockwise from +Z, seen from above.
Vec3 bearing(float degrees) {
    const float r = degrees / kDegrees;
    return {std::sin(r), 0, std::cos(r)};
}

/// Spreads `n` bearings evenly over `sector` degrees centred ahead.
float spread(int i, int n, float sector) {
    return -sector / 2 + (float(i) + 0.5f) * sector / float(n);
}

void light(Scene& s) {
    look::addDaylight(s, {.sun = Quat::euler(42, -35, 0),
                          .ambient = {0.42f, 0.44f, 0.48f, 1},
                          .fog = {0.74f, 0.78f, 0.83f, 1},
                          .fogStart = 45,
                          .fogEnd = 140});
}

void ground(Scene& s) {
    GameObject& g = s.create("Ground");
    g.setTag(std::string(game::tag::kDirt));
    g.transform().setPosition({0, -0.5f, 0});
    g.transform().setLocalScale({kGarrisonSize, 1, kGarrisonSize});
    auto& mr = g.addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.material().color = kGround;
    mr.material().texture = look::surfaceTexture(s.engine().resources(), look::Pattern::Dirt);
    mr.material().textureScale = {kGarrisonSize / 4, kGarrisonSize / 4};
    g.addComponent<BoxCollider>();
    g.addComponent<NavStatic>();
}

/// A wall of sandbags facing the player, its front slots behind it, its back slots before it.
void sandbags(Scene& s, int index, float degrees) {
    GameObject& wall = s.create("Sandbags " + std::to_string(index));
    wall.setTag(std::string(game::tag::kSand));
    wall.transform().setPosition(bearing(degrees) * kSandbagRing);
    wall.transform().setRotation(Quat::euler(0, degrees + 180, 0));  // forward: to the player
    auto& box = wall.addComponent<BoxCollider>();
    box.setSize({kWallLength, kWallHeight, kWallDepth});
    box.setCenter({0, kWallHeight / 2, 0});
    wall.addComponent<NavStatic>();
    // Three courses of squashed capsules, each course offset by half a bag.
    constexpr int kCourses = 3, kBags = 6;
    const float bag = kWallLength / kBags, course = kWallHeight / kCourses;
    for (int c = 0; c < kCourses; ++c)
        for (int b = 0; b < kBags - (c % 2); ++b) {
            GameObject& g = s.create("Bag", &wall);
            const float x = -kWallLength / 2 + bag * (float(b) + 0.5f + 0.5f * float(c % 2));
            g.transform().setLocalPosition({x, course * (float(c) + 0.5f), 0});
            g.transform().setLocalEulerAngles({0, 0, 90});
            g.transform().setLocalScale({course * 1.1f, bag * 0.6f, kWallDepth});
            auto& mr = g.addComponent<MeshRenderer>(PrimitiveType::Capsule);
            // A little variation between bags breaks the copied look.
            const float shade = 0.95f + 0.1f * float((b * 7 + c * 3 + index) % 5) / 4;
            mr.material().color = {kSandbag.r * shade, kSandbag.g * shade, kSandbag.b * shade, 1};
        }
    auto& cp = wall.addComponent<game::CoverPosition>();
    auto side = [&](const char* name, const char* prefix, float z, int slots,
                    std::vector<Ref<game::CoverBase>>& list) {
        GameObject& g = s.create(name, &wall);
        for (int i = 0; i < slots; ++i) {
            GameObject& slot = s.create(prefix + std::to_string(i), &g);
            const float x = (float(i) - float(slots - 1) / 2) * (kWallLength / float(slots));
            slot.transform().setLocalPosition({x, 0, z});
            list.emplace_back(&slot.addComponent<game::CoverBase>());
        }
    };
    side("Front", "F", -kSlotOffset, kSlotsPerSide, cp.FrontPositions);
    side("Back", "B", kSlotOffset, kSlotsPerSide, cp.BackPositions);
}

/// The chest bone's height above a soldier's feet in the template's rest pose, or 0.
float chestHeight(GameObject& templ) {
    std::vector<GameObject*> open{&templ};
    while (!open.empty()) {
        GameObject* g = open.back();
        open.pop_back();
        if (g->name() == kChestBone)
            return g->transform().position().y - templ.transform().position().y;
        for (size_t i = 0; i < g->childCount(); ++i)
            open.push_back(g->child(i));
    }
    return 0;
}

GameObject& soldier(Scene& s, const GameObject& templ, const std::string& name, const Vec3& at,
                    float yaw) {
    GameObject& g = s.engine().instantiate(templ, at, Quat::euler({0, yaw, 0}));
    g.setName(name);
    buildWeaponPickup(s, g);
    return g;
}

void patrol(Scene& s, const GameObject& templ, const GarrisonRoute& r) {
    const Vec3 along = r.b - r.a;
    GameObject& g = soldier(s, templ, r.soldier, r.a, std::atan2(along.x, along.z) * kDegrees);
    GameObject& route = s.create(r.soldier + " Route");
    auto* cb = g.getComponent<game::CommonBehavior>();
    int i = 0;
    for (const Vec3& p : {r.a, r.b}) {
        GameObject& wp = s.create("WP" + std::to_string(i++), &route);
        wp.transform().setPosition(p);
        game::WaypointsBase w;
        w.targetDestination = &wp;
        w.waitTime = kRouteWait;
        cb->waypoints.push_back(w);
    }
}

/// The kill-all counter on the HUD's read-out, the score, the level's end and the effects.
void mission(Scene& s, const rig::RigHud& hud) {
    s.create("Level End").addComponent<game::GameOverAndCompleteHandler>();
    auto& score = s.create("Score").addComponent<game::ScorePoints>();
    if (hud.pointsText) score.PointsText = hud.pointsText->getComponent<Text>();
    score.TextForPointsSpawning = hud.pointsPopup;
    // The kill-all set-up gives the counter its total and lets a kill alert the soldiers
    // around it: a mission controller that is never switched on, with a place per soldier.
    GameObject& counter = s.create("Enemy Count");
    auto& killAll = counter.addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    killAll.setEnabled(false);
    killAll.enemiesInstantiation.emplace_back().PositionsOfInstantiation.resize(kGarrisonSoldiers);
    // The running controller, without waves: what lets a kill alert the soldiers around it.
    s.create("Mission").addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    auto& count = counter.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeftTextEnableOrDisable = true;
    if (hud.enemyLeft) count.EnemyLeft = hud.enemyLeft->getComponent<Text>();
    GameObject& sound = s.create("SoundEffects");
    auto& source = sound.addComponent<AudioSource>();
    source.playOnAwake = false;
    auto& fx = sound.addComponent<game::SoundEffectsHelper>();
    fx.audioSource = &source;
    fx.HeadShootObj = hud.headShotSplash;
    shell::fillSoundEffects(fx, s.engine().resources());
}

}  // namespace

std::vector<GarrisonRoute> garrisonRoutes() {
    std::vector<GarrisonRoute> routes;
    int n = 1;
    for (const Ring& ring : kRings)
        for (int i = 0; i < ring.routes; ++i) {
            const float at = spread(i, ring.routes, kSector);
            const Vec3 middle = bearing(at) * ring.radius;
            const Vec3 tangent = bearing(at + 90) * (kRouteLength / 2);
            std::string name = (n < 10 ? "G0" : "G") + std::to_string(n);
            ++n;
            routes.push_back({std::move(name), middle - tangent, middle + tangent});
        }
    return routes;
}

void buildGarrison(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);
    game::TempGameManager::CutsceneOver = true;  // no briefing: the soldiers keep their range
    light(s);
    ground(s);
    for (int i = 0; i < kSandbagWalls; ++i)
        sandbags(s, i, spread(i, kSandbagWalls, kWallSector));
    rig::addObjectPool(s);

    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    mission(s, hud);

    GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    // The crosshair looks along +Z at eye height: "G00"'s chest stands on that line.
    const float eye = player.camera->transform().position().y;
    const float chest = chestHeight(enemy);
    if (chest <= 0)
        e.log().warning("Garrison: the soldier has no \"{0}\"; G00 stands on the ground",
                        kChestBone);
    const float feet = chest > 0 ? std::max(eye - chest, 0.f) : 0;
    if (feet > 0) {
        GameObject& plinth = s.create("Plinth");
        plinth.setTag(std::string(game::tag::kStone));
        plinth.transform().setPosition({0, feet / 2, kFirstSoldierZ});
        plinth.transform().setLocalScale({kPlinthSide, feet, kPlinthSide});
        auto& mr = plinth.addComponent<MeshRenderer>(PrimitiveType::Box);
        mr.material().color = kPlinth;
        mr.material().texture = look::surfaceTexture(e.resources(), look::Pattern::Concrete);
        plinth.addComponent<BoxCollider>();
        plinth.addComponent<NavStatic>();
    }
    GameObject& first = soldier(s, enemy, kFirstSoldier, {0, feet, kFirstSoldierZ}, 0);
    // The mesh lies a voxel above the surface it was baked from: the feet go back down to it.
    if (auto* agent = first.getComponent<NavMeshAgent>())
        agent->baseOffset = -NavBakeSettings{}.cellHeight;
    for (const GarrisonRoute& r : garrisonRoutes())
        patrol(s, enemy, r);
}

void registerGarrison(SceneRegistry& registry) {
    registry.add(kGarrison, buildGarrison);
}

}  // namespace content::soldiers
