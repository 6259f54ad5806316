#include "content/sniper/SniperPosition.h"

#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/Gun.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionScore.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/sniper/ActionCamKit.h"
#include "content/sniper/MotorGround.h"
#include "content/sniper/SniperHud.h"
#include "content/sniper/SniperRig.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CommonBehavior.h"
#include "enemies/WaypointsBase.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Marker.h"
#include "missions/CameraCount.h"
#include "missions/ModelDestroy.h"
#include "missions/ScorePoints.h"
#include "missions/SurvalanceCamera.h"
#include "missions/TempGameManager.h"

namespace content::sniper {

namespace {

using namespace engine;
using soldiers::yardBlock;

constexpr float kFieldSize = 240;  ///< m across the grass
constexpr Color kSandbag{0.62f, 0.55f, 0.4f, 1}, kTimber{0.42f, 0.3f, 0.18f, 1};
constexpr Color kRock{0.5f, 0.49f, 0.46f, 1}, kTank{0.55f, 0.58f, 0.5f, 1};
constexpr Color kSteelGrey{0.3f, 0.32f, 0.34f, 1}, kWreck{0.12f, 0.11f, 0.1f, 1};

/// The height of the scope's centre line once the camera has settled.
constexpr float lineY() {
    return kEyeHeight + kSettle;
}

GameObject& prop(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                 const Color& color, const char* tag = "Stone",
                 look::Pattern pattern = look::Pattern::Concrete, GameObject* parent = nullptr) {
    GameObject& g = yardBlock(s, name, centre, size, color, tag, 0, pattern, 1);
    if (parent) g.setParent(parent);
    return g;
}

/// The hide: a wall of sandbags below the scope's view, their sides, posts and a roof of
/// timber over the rig, the frame of what it sees.
void hide(Scene& s) {
    for (int row = 0; row < 4; ++row)
        for (int i = -3; i <= 3; ++i) {
            const float x = float(i) * 0.7f + (row % 2 ? 0.35f : 0);
            prop(s, "Sandbag", {x, 0.12f + 0.22f * float(row), 2.1f}, {0.68f, 0.24f, 0.42f},
                 kSandbag, "Sand", look::Pattern::Dirt);
        }
    for (float x : {-2.3f, 2.3f})
        prop(s, "Side Bags", {x, 0.45f, 0.8f}, {0.45f, 0.9f, 2.8f}, kSandbag, "Sand",
             look::Pattern::Dirt);
    for (float x : {-1.9f, 1.9f})
        for (float z : {-0.8f, 2.1f})
            prop(s, "Post", {x, 1.2f, z}, {0.14f, 2.4f, 0.14f}, kTimber, "Wood",
                 look::Pattern::Planks);
    prop(s, "Roof", {0, 2.45f, 0.7f}, {4.4f, 0.12f, 3.4f}, kTimber, "Wood", look::Pattern::Planks);
    prop(s, "Camouflage", {0, 2.56f, 0.7f}, {4.8f, 0.1f, 3.8f}, {0.3f, 0.36f, 0.2f, 1}, "Grass",
         look::Pattern::Dirt);
}

/// Rocks, a fence line and a far tree line that give the field its depth.
void field(Scene& s) {
    struct Rock {
        Vec3 at, size;
    } const rocks[] = {{{-18, 0.4f, 32}, {3, 0.8f, 2}},  {{15, 0.3f, 45}, {2, 0.6f, 3}},
                       {{-30, 0.6f, 75}, {4, 1.2f, 3}},  {{38, 0.5f, 55}, {3, 1, 2}},
                       {{-8, 0.25f, 110}, {5, 0.5f, 2}}, {{20, 0.7f, 120}, {4, 1.4f, 3}}};
    for (const Rock& r : rocks)
        prop(s, "Rock", r.at, r.size, kRock);
    for (int i = -10; i <= 10; ++i)
        prop(s, "Fence Post", {float(i) * 6, 0.6f, 100}, {0.15f, 1.2f, 0.15f}, kTimber, "Wood",
             look::Pattern::Planks);
    for (int i = -12; i <= 12; ++i) {
        const float x = float(i) * 9, z = 140 + float((i * 7) % 5);
        prop(s, "Tree Trunk", {x, 2, z}, {0.6f, 4, 0.6f}, kTimber, "Wood", look::Pattern::Planks);
        prop(s, "Tree Crown", {x, 6, z}, {5, 5, 5}, {0.2f, 0.34f, 0.18f, 1}, "Grass",
             look::Pattern::Dirt);
    }
}

/// "SniperTarget1": a soldier facing the hide, its head on the scope's line, no route.
void target(Scene& s, const GameObject& templ) {
    soldiers::placeSoldier(s, templ, std::string(kTarget), {0, 0, kTargetZ}, {});
}

/// A soldier walking to and fro off the line.
void patrol(Scene& s, const GameObject& templ, std::string_view name,
            std::initializer_list<Vec3> points) {
    std::vector<Vec3> p(points);
    GameObject& g = soldiers::placeSoldier(s, templ, std::string(name), p[0], p[1]);
    GameObject& route = s.create(std::string(name) + " Route");
    auto* cb = g.getComponent<game::CommonBehavior>();
    for (size_t i = 0; i < p.size(); ++i) {
        GameObject& wp = s.create("WP" + std::to_string(i), &route);
        wp.transform().setPosition(p[i]);
        game::WaypointsBase w;
        w.targetDestination = &wp;
        w.waitTime = 2;
        if (cb) cb->waypoints.push_back(w);
    }
    if (cb) cb->circularList = true;
}

/// The two objectives under the camera counter: the fuel tank on its stand at 90 m, its
/// middle on the line, and the surveillance camera on its pole aside.
void objectives(Scene& s, const SniperHud& hud) {
    GameObject& counter = s.create("Objectives");
    auto& count = counter.addComponent<game::CameraCount>();
    count.EnemyLeft = hud.enemyLeft;

    prop(s, "Tank Stand", {0, (lineY() - 0.8f) / 2, kObjectiveZ}, {2.4f, lineY() - 0.8f, 1.6f},
         kSteelGrey, "Metal", look::Pattern::Metal);
    GameObject& tank = prop(s, std::string(kObjective), {0, lineY(), kObjectiveZ},
                            {3.2f, 1.6f, 1.6f}, kTank, "Metal", look::Pattern::Metal, &counter);
    tank.setLayer(game::layer::kObjectiveModel);
    auto& model = tank.addComponent<game::ModelDestroy>();
    model.Tanker = true;
    model.ActiveActionCam = true;
    GameObject& wreck = prop(s, "Tank Wreck", {0, lineY() - 0.5f, kObjectiveZ}, {3.4f, 0.6f, 1.8f},
                             kWreck, "Metal", look::Pattern::Metal, &tank);
    wreck.setActive(false);
    model.DestroyBody = &wreck;

    prop(s, "Camera Pole", kCameraAt + Vec3{0, 2.5f, 0}, {0.2f, 5, 0.2f}, kSteelGrey, "Metal",
         look::Pattern::Metal);
    GameObject& cam =
        prop(s, std::string(kCamera), kCameraAt + Vec3{0, 5.2f, -0.2f}, {0.5f, 0.4f, 0.8f},
             {0.18f, 0.18f, 0.2f, 1}, "Metal", look::Pattern::Metal, &counter);
    cam.setLayer(game::layer::kObjectiveModel);
    auto& camModel = cam.addComponent<game::ModelDestroy>();
    camModel.Tanker = true;
    GameObject& broken = prop(s, "Camera Wreck", kCameraAt + Vec3{0, 5.05f, -0.2f},
                              {0.5f, 0.15f, 0.7f}, kWreck, "Metal", look::Pattern::Metal, &cam);
    broken.setActive(false);
    camModel.DestroyBody = &broken;
    auto& sc = cam.addComponent<game::SurvalanceCamera>();
    sc.ActiveActionCam = true;
    auto& alarm = cam.addComponent<AudioSource>();
    alarm.playOnAwake = false;
    sc.AlarmSound = &alarm;
    GameObject& mark = s.create("Camera Marker", &cam);
    mark.addComponent<Marker>().color = {1, 0.8f, 0.2f, 1};
    sc.HUD = &mark;
}

/// The director with no mission whose sniper rig is ours, the score and the level end.
void mission(Scene& s, const SniperRig& rig, const SniperHud& hud) {
    auto& director = s.create("TempGameManager").addComponent<game::TempGameManager>();
    director.ControlSniper = rig.root;
    rig::RigHud readouts;
    readouts.pointsText = hud.pointsText;
    readouts.pointsPopup = hud.pointsPopup;
    game::ScorePoints& score = missions::addScore(s, readouts);
    missions::addLevelEnd(s, {hud.canvas}, &score);
}

}  // namespace

void build(Scene& s) {
    s.engine().time().setFixedDeltaTime(soldiers::kYardFixedStep);
    s.engine().time().setTargetFrameRate(soldiers::kYardFrameRate);
    look::addDaylight(s, {.sun = Quat::euler(40, -35, 0),
                          .ambient = {0.44f, 0.46f, 0.5f, 1},
                          .fog = {0.76f, 0.8f, 0.84f, 1},
                          .fogStart = 70,
                          .fogEnd = 260});
    yardBlock(s, "Ground", {0, -0.5f, kFieldSize / 2 - 30}, {kFieldSize, 1, kFieldSize},
              {0.44f, 0.52f, 0.3f, 1}, "Grass", 0, look::Pattern::Dirt, 4);
    rig::addObjectPool(s);
    hide(s);
    field(s);
    const SniperHud hud = buildSniperHud(s);
    const SniperRig rig = buildSniperRig(s, hud, {0, 0, 0});
    wireSniperHud(hud, *rig.set);
    // The scope's eye is where the slow bullet leaves from; soldiers' roots are left to the
    // body parts, as for the on-foot rig.
    const ActionCam kit =
        addActionCam(s, rig.camera->gameObject(),
                     engine::PhysicsWorld::kDefaultRaycastLayers & ~(1u << game::layer::kSoldier));
    for (game::Gun* gun : {rig.rifle, rig.carbine}) {
        gun->Model_ActionCam = kit.model;
        gun->bulletslow = kit.bulletslow;
    }

    const GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    target(s, enemy);
    // To and fro on lines towards the hide, which they see on the way in, within their sight.
    patrol(s, enemy, kPatrolA, {{-16, 0, 30}, {-8, 0, 14}});
    patrol(s, enemy, kPatrolB, {{15, 0, 32}, {7, 0, 16}});
    objectives(s, hud);
    mission(s, rig, hud);
    addMotorGround(s);
}

void registerSniperPosition(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::sniper
