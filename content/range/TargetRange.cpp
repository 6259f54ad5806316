#include "content/range/TargetRange.h"

#include <cstdint>
#include <string>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/Hit_Body.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionScore.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/sniper/ActionCamKit.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyAI.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"
#include "missions/CameraCount.h"
#include "missions/EnemyCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/ModelDestroy.h"
#include "missions/PointCollision.h"
#include "missions/ScorePoints.h"
#include "missions/SurvalanceCamera.h"
#include "shell/SoundEffectsHelper.h"

namespace content::targetrange {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;  ///< s: physics at 60 Hz
constexpr int kFrameRate = 30;
constexpr Color kSkin{0.7f, 0.6f, 0.45f, 1};
constexpr Color kPlinth{0.5f, 0.5f, 0.5f, 1};
/// What the slow bullet's forward test sees: the pistol's bullets' layers.
constexpr uint32_t kActionBulletLayers =
    PhysicsWorld::kDefaultRaycastLayers & ~(1u << game::layer::kSoldier);

GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  std::string_view tag, Color color) {
    GameObject& g = s.create(name);
    g.setTag(std::string(tag));
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    g.addComponent<BoxCollider>();
    return g;
}

/// One body part of a dummy: its collider's place and size, and its flag.
struct PartDef {
    const char* name;
    bool game::Hit_Body::*flag;  ///< null: the head
    Vec3 at;                     ///< m from the dummy's feet
    float radius, height;
};

const PartDef kParts[] = {
    {"Head", nullptr, {0, kHeadY, 0}, 0.12f, 0.3f},
    {"Chest", &game::Hit_Body::Chest, {0, kChestY, 0}, 0.2f, 0.5f},
    {"UpperArm L", &game::Hit_Body::UpperArm, {-0.3f, 1.3f, 0}, 0.07f, 0.3f},
    {"LowerArm L", &game::Hit_Body::LowerArm, {-0.3f, 1.0f, 0}, 0.06f, 0.3f},
    {"UpperArm R", &game::Hit_Body::UpperArm, {0.3f, 1.3f, 0}, 0.07f, 0.3f},
    {"LowerArm R", &game::Hit_Body::LowerArm, {0.3f, 1.0f, 0}, 0.06f, 0.3f},
    {"UpperLeg L", &game::Hit_Body::UpperLeg, {-0.1f, 0.7f, 0}, 0.09f, 0.45f},
    {"LowerLeg L", &game::Hit_Body::LowerLeg, {-0.1f, 0.25f, 0}, 0.07f, 0.45f},
    {"UpperLeg R", &game::Hit_Body::UpperLeg, {0.1f, 0.7f, 0}, 0.09f, 0.45f},
    {"LowerLeg R", &game::Hit_Body::LowerLeg, {0.1f, 0.25f, 0}, 0.07f, 0.45f},
};

/// A dummy soldier with its feet at `feet`: a root capsule on the soldiers' layer (which the
/// weapons' bullets leave out) with its stats and AI, a "Flesh" collider per body part, low
/// capsules for after its death, a hidden pickup on the ground and a marker.
void dummy(Scene& s, const char* name, const Vec3& feet) {
    GameObject& root = s.create(name);
    root.setLayer(game::layer::kSoldier);
    root.transform().setPosition(feet);
    auto& body = root.addComponent<CapsuleCollider>();
    body.setCenter({0, 0.9f, 0});
    body.setHeight(1.8f);
    body.setRadius(0.3f);
    auto& stats = root.addComponent<game::CharacterStats>();
    stats.health = kDummyHealth;
    auto& ai = root.addComponent<game::EnemyAI>();
    for (const PartDef& p : kParts) {
        GameObject& part = s.create(p.name, &root);
        part.setTag(std::string(game::tag::kFlesh));
        part.transform().setLocalPosition(p.at);
        auto& c = part.addComponent<CapsuleCollider>();
        c.setRadius(p.radius);
        c.setHeight(p.height);
        // The look on a child: the part's own scale would scale its collider too.
        GameObject& look = s.create("Mesh", &part);
        look.transform().setLocalScale({p.radius * 2, p.height * 0.5f, p.radius * 2});
        look.addComponent<MeshRenderer>(PrimitiveType::Capsule).material().color = kSkin;
        auto& hit = part.addComponent<game::Hit_Body>();
        hit.RootObject = &root;
        if (p.flag) hit.*p.flag = true;
        stats.GameObjectsWhichScriptsYouWantToDeactive.emplace_back(&part);
        if (!p.flag) ai.Head = &part;
    }
    for (float x : {-0.4f, 0.4f}) {
        GameObject& low = s.create("After Death", &root);
        low.transform().setLocalPosition({x, 0.15f, 0});
        auto& c = low.addComponent<CapsuleCollider>();
        c.setRadius(0.15f);
        c.setHeight(0.3f);
        c.setEnabled(false);
        ai.AfterDeadCollider.emplace_back(&low);
    }
    GameObject& pickup = s.create(std::string(name) + " Pickup");
    pickup.transform().setPosition(feet + Vec3{0.5f, 0.05f, -0.5f});
    pickup.transform().setLocalScale({0.1f, 0.1f, 0.6f});
    pickup.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = {0.2f, 0.2f, 0.2f, 1};
    pickup.setActive(false);
    ai.WeaponPickup = &pickup;
    GameObject& mark = s.create("Marker", &root);
    mark.addComponent<Marker>().color = {1, 0.3f, 0.2f, 1};
}

void surfaces(Scene& s) {
    struct Row {
        std::string_view tag;
        Color color;
    } const rows[] = {
        {game::tag::kWood, {0.55f, 0.38f, 0.22f, 1}},
        {game::tag::kStone, {0.55f, 0.55f, 0.53f, 1}},
        {game::tag::kDirt, {0.42f, 0.32f, 0.22f, 1}},
        {game::tag::kMetal, {0.45f, 0.5f, 0.55f, 1}},
        {game::tag::kGlass, {0.7f, 0.85f, 0.95f, 1}},
        {game::tag::kWater, {0.2f, 0.4f, 0.7f, 1}},
        {game::tag::kNoHitMark, {0.3f, 0.3f, 0.3f, 1}},
        {game::tag::kUntagged, {0.6f, 0.6f, 0.6f, 1}},
    };
    float x = kSurfaceX0;
    for (const Row& r : rows) {
        block(s, std::string(r.tag) + " Block", {x, 1, kSurfaceZ}, {1.6f, 2, 0.4f}, r.tag, r.color);
        x += 2;
    }
}

/// The objective targets: the "Scientist", a car that wears down on metal and a surveillance
/// camera the camera counter counts.
void objectives(Scene& s, const rig::RigHud& hud) {
    GameObject& sci = s.create(std::string(game::object::kScientist));
    sci.setTag(std::string(game::tag::kFlesh));
    sci.transform().setPosition({-7, 0.9f, 14});
    sci.addComponent<CapsuleCollider>().setHeight(1.8f);
    sci.addComponent<MeshRenderer>(PrimitiveType::Capsule).material().color = {0.9f, 0.9f, 0.9f, 1};
    s.create("Objective Point", &sci).addComponent<game::PointCollision>();

    GameObject& car =
        block(s, "Car", {-10, 0.7f, 24}, {2, 1.4f, 4}, game::tag::kMetal, {0.5f, 0.15f, 0.1f, 1});
    car.setLayer(game::layer::kCar);
    auto& health = car.addComponent<game::CarHealth>();
    Image& bar = s.create("Car Health", hud.canvas).addComponent<Image>();
    bar.type = ImageType::Filled;
    bar.gameObject().setActive(false);
    health.HealthBar = &bar;
    auto& wreck = car.addComponent<game::DestroyTank>();
    GameObject& body = block(s, "Car Wreck", {-10, 0.4f, 24}, {2, 0.8f, 4}, game::tag::kMetal,
                             {0.15f, 0.13f, 0.12f, 1});
    body.setActive(false);
    wreck.DestroyBody = &body;

    GameObject& counter = s.create("Cameras");
    auto& cameras = counter.addComponent<game::CameraCount>();
    (void)cameras;  // counts its child; the HUD's count shows the soldiers
    GameObject& cam = block(s, "Surveillance Camera", kCameraAt, {0.4f, 0.3f, 0.6f},
                            game::tag::kMetal, {0.2f, 0.2f, 0.25f, 1});
    cam.setParent(&counter);
    cam.setLayer(game::layer::kObjectiveModel);
    auto& model = cam.addComponent<game::ModelDestroy>();
    model.Tanker = true;
    auto& sc = cam.addComponent<game::SurvalanceCamera>();
    auto& alarm = cam.addComponent<AudioSource>();
    alarm.playOnAwake = false;
    sc.AlarmSound = &alarm;
    GameObject& hudMark = s.create("Camera Marker", &cam);
    hudMark.addComponent<Marker>().color = {1, 0.8f, 0.2f, 1};
    sc.HUD = &hudMark;
}

/// The mission components the hits report to, writing the rig HUD's read-outs, and the
/// level end the counter brings up once every dummy has fallen.
void mission(Scene& s, const rig::RigHud& hud) {
    game::ScorePoints& score = missions::addScore(s, hud);
    static_assert(kHeadPoints == missions::kHeadPoints && kArmPoints == missions::kArmPoints);
    // The kill-all set-up counts every dummy whatever kills it: a mission controller that is
    // never switched on, with one wave of a place per dummy, gives the counter its total.
    GameObject& counter = s.create("Enemy Count");
    auto& mission = counter.addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    mission.setEnabled(false);
    mission.enemiesInstantiation.emplace_back().PositionsOfInstantiation.resize(kDummies);
    auto& count = counter.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeftTextEnableOrDisable = true;
    if (hud.enemyLeft) count.EnemyLeft = hud.enemyLeft->getComponent<Text>();
    const missions::LevelEnd end =
        missions::addLevelEnd(s, {}, &score);  // the HUD stays: the range goes on
    end.sound->HeadShootObj = hud.headShotSplash;
}

}  // namespace

void build(Scene& s) {
    s.engine().time().setFixedDeltaTime(kFixedStep);
    s.engine().time().setTargetFrameRate(kFrameRate);
    block(s, "Ground", {0, -0.5f, 20}, {60, 1, 80}, game::tag::kDirt, {0.4f, 0.42f, 0.3f, 1});
    GameObject& sun = s.create("Sun");
    sun.transform().setRotation(Quat::euler(50, -30, 0));
    sun.addComponent<Light>().type = LightType::Directional;
    rig::addObjectPool(s);

    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    // A grenade tossed from the HUD lands a couple of metres ahead: the soldier outlives it.
    if (auto* fps = player.player->getComponent<game::FPSPlayer>()) fps->invulnerable = true;
    auto& inv = *player.weapons->getComponent<game::PlayerWeapons>();
    if (auto& held = inv.weaponOrder[size_t(rig::kStartWeapon)])
        if (auto* w = held->getComponent<game::WeaponBehavior>()) {
            w->playerWeapons = &inv;
            w->shotSpread = 0;
            w->useWeaponKick = false;
            w->bulletMask &= ~(1u << game::layer::kSoldier);  // the dummies' body capsules
        }
    if (auto& grenade = inv.weaponOrder[size_t(rig::kGrenadeSlot)])
        if (auto* w = grenade->getComponent<game::WeaponBehavior>()) {
            w->ammo = kGrenades;
            // The HUD shows the start's count until the first throw writes it.
            if (auto* bc =
                    hud.canvas ? hud.canvas->getComponent<game::ButtonController>() : nullptr)
                if (auto* t = bc->GernadeText ? bc->GernadeText->getComponent<Text>() : nullptr)
                    t->text = std::to_string(kGrenades);
        }

    // The crosshair looks along +Z at eye height: "Dummy A"'s head and "Dummy B"'s chest on it.
    const float eye = player.camera->transform().position().y;
    const float aFeet = eye - kHeadY, bFeet = eye - kChestY;
    block(s, "Stand", {0, aFeet * 0.5f, kDummyAZ}, {0.8f, aFeet, 0.8f}, game::tag::kStone, kPlinth);
    dummy(s, "Dummy A", {0, aFeet, kDummyAZ});
    block(s, "Plinth", {0, bFeet * 0.5f, kDummyBZ}, {1.2f, bFeet, 1.2f}, game::tag::kStone,
          kPlinth);
    dummy(s, "Dummy B", {0, bFeet, kDummyBZ});
    dummy(s, "Dummy C", kDummyC);
    surfaces(s);
    objectives(s, hud);
    mission(s, hud);
    // The surveillance camera is the range's action-shot target: a shot at it that wins the
    // draw becomes the slow bullet. The dummies are not, so their shots stay plain.
    const sniper::ActionCam kit = sniper::addActionCam(s, *player.mainCamera, kActionBulletLayers);
    sniper::wireInventory(inv, kit, player, hud, 1u << game::layer::kObjectiveModel);
}

void registerScenes(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::targetrange
