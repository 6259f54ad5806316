#include "content/blast/BlastRange.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/LocationDamage.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionScore.h"
#include "content/props/Props.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/SoldierModel.h"
#include "content/ui/UiBuilder.h"
#include "enemies/AIR.h"
#include "enemies/CarEngine.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/EnemyHealth.h"
#include "enemies/Turret.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/EnemyTankCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/PointCollision.h"
#include "missions/ScorePoints.h"

namespace content::blast {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;  ///< s: physics at 60 Hz, as in the missions
constexpr int kFrameRate = 30;
constexpr int kRpgSlot = 27, kLauncherSlot = 12;
constexpr float kLedgeDrop = 0.02f;  ///< m a ledge's top lies under the feet on it

constexpr Color kDirt{0.5f, 0.44f, 0.32f, 1};
constexpr Color kConcrete{0.62f, 0.6f, 0.56f, 1};
constexpr Color kOliveDrab{0.33f, 0.36f, 0.22f, 1};
constexpr Color kDarkMetal{0.2f, 0.21f, 0.2f, 1};
constexpr Color kCarRed{0.55f, 0.14f, 0.1f, 1};
constexpr Color kWreck{0.12f, 0.11f, 0.1f, 1};
constexpr Color kCoat{0.92f, 0.92f, 0.9f, 1};
constexpr Color kShirt{0.2f, 0.45f, 0.75f, 1};

MeshRenderer& mesh(GameObject& g, PrimitiveType type, const Color& c) {
    auto& mr = g.addComponent<MeshRenderer>(type);
    mr.material().color = c;
    return mr;
}

/// A textured box of `size` centred at `centre`, solid.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  std::string_view tag, const Color& c, look::Pattern pattern,
                  GameObject* parent = nullptr) {
    GameObject& g = s.create(name, parent);
    g.setTag(std::string(tag));
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<BoxCollider>();
    auto& mr = mesh(g, PrimitiveType::Box, c);
    mr.material().texture = look::surfaceTexture(s.engine().resources(), pattern);
    mr.material().textureScale = {std::max(size.x, size.z) / 2, std::max(size.y, 1.f) / 2};
    return g;
}

/// A look-only part of `size` at `local` under `parent`.
GameObject& part(Scene& s, const char* name, GameObject& parent, PrimitiveType type,
                 const Vec3& local, const Vec3& size, const Color& c) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(local);
    g.transform().setLocalScale(size);
    mesh(g, type, c);
    return g;
}

/// A health bar the weapons empty, hidden on the HUD.
Image& hiddenBar(Scene& s, const rig::RigHud& hud, const char* name) {
    Image& bar = s.create(name, hud.canvas).addComponent<Image>();
    bar.type = ImageType::Filled;
    bar.gameObject().setActive(false);
    return bar;
}

/// A wreck standing where `at` is, off until its vehicle is destroyed.
GameObject& wreck(Scene& s, const std::string& name, const Vec3& at, const Vec3& size) {
    GameObject& g = s.create(name);
    g.transform().setPosition(at);
    part(s, "Hull", g, PrimitiveType::Box, {0, size.y / 2, 0}, size, kWreck);
    g.setActive(false);
    return g;
}

void addGround(Scene& s) {
    look::addDaylight(s, {.sun = Quat::euler(40, -30, 0),
                          .intensity = 1.1f,
                          .sunColor = {1, 0.95f, 0.86f, 1},
                          .ambient = {0.42f, 0.45f, 0.5f, 1},
                          .fog = {0.74f, 0.8f, 0.86f, 1},
                          .fogStart = 50,
                          .fogEnd = 170});
    block(s, "Ground", {0, -0.5f, 20}, {120, 1, 120}, game::tag::kDirt, kDirt, look::Pattern::Dirt);
}

/// A soldier target: its root at `feet` on the soldiers' layer with a capsule, its stats and
/// the enemy mannequin; it stands still (no AI), so its health stays what the range gives it.
GameObject& soldier(Scene& s, const char* name, const Vec3& feet, float health) {
    GameObject& g = s.create(name);
    g.setLayer(game::layer::kSoldier);
    g.transform().setPosition(feet);
    g.transform().setRotation(Quat::euler(0, 180, 0));  // facing the player
    auto& capsule = g.addComponent<CapsuleCollider>();
    capsule.setCenter({0, 0.9f, 0});
    capsule.setHeight(1.8f);
    capsule.setRadius(0.3f);
    auto& stats = g.addComponent<game::CharacterStats>();
    stats.health = health;
    stats.controllerCollider = &capsule;
    soldiers::addBody(s, g, soldiers::Side::Enemy);
    return g;
}

/// A concrete ledge whose top is just under `feet`.
void ledge(Scene& s, const std::string& name, const Vec3& feet) {
    const float h = feet.y - kLedgeDrop;
    block(s, name, {feet.x, h / 2, feet.z}, {0.8f, h, 0.8f}, game::tag::kStone, kConcrete,
          look::Pattern::Concrete);
}

/// The wall and the four soldiers around the burst point `b`.
void addWallAndSoldiers(Scene& s, const Vec3& b) {
    block(s, "Blast Wall", {0, 2, kWallFace + kWallThickness / 2}, {12, 4, kWallThickness},
          game::tag::kStone, kConcrete, look::Pattern::Concrete);
    const float farSide = kFarGap / std::sqrt(2.f);
    struct Target {
        const char* name;
        Vec3 at;
        float health;
    } const targets[] = {
        {"BlastNear", b + Vec3{kNearGap, 0, 0}, kNearHealth},
        {"BlastMid", b + Vec3{-kMidGap, 0, 0}, kMidHealth},
        {"BlastFar", b + Vec3{farSide, 0, -farSide}, game::CharacterStats::kFullHealth},
        {"BlastCovered", b + Vec3{0, 0, kCoveredGap}, game::CharacterStats::kFullHealth},
    };
    for (const Target& t : targets) {
        ledge(s, std::string(t.name) + " Ledge", t.at);
        soldier(s, t.name, t.at, t.health);
    }
}

/// The enemy car: its root (a path car, a still body the rocket strikes) holds its parts, the
/// body second under the first child, and its gun with the gunner.
GameObject& addCar(Scene& s, const rig::RigHud& hud, GameObject& parent, const Vec3& at) {
    GameObject& car = s.create("Enemy Car", &parent);
    car.setLayer(game::layer::kCar);
    car.transform().setPosition(at);
    car.addComponent<Rigidbody>().setIsKinematic(true);
    car.addComponent<game::CarEngine>();
    GameObject& parts = s.create("Car Parts", &car);
    GameObject& wheels = s.create("Wheels", &parts);
    for (float x : {-0.85f, 0.85f})
        for (float z : {-1.3f, 1.3f}) {
            GameObject& w = part(s, "Wheel", wheels, PrimitiveType::Cylinder, {x, 0.38f, z},
                                 {0.76f, 0.12f, 0.76f}, kDarkMetal);
            w.transform().setLocalRotation(Quat::euler(0, 0, 90));
        }
    GameObject& body = s.create("Car Body", &parts);
    body.setLayer(game::layer::kCar);
    body.setTag(std::string(game::tag::kMetal));
    body.transform().setLocalPosition({0, 0.9f, 0});
    body.addComponent<BoxCollider>().setSize({1.8f, 0.9f, 4});
    GameObject& hull = part(s, "Hull", body, PrimitiveType::Box, {}, {1.8f, 0.9f, 4}, kCarRed);
    part(s, "Cabin", body, PrimitiveType::Box, {0, 0.7f, -0.4f}, {1.6f, 0.6f, 1.8f}, kCarRed);
    auto& health = body.addComponent<game::CarHealth>();
    health.HealthBar = &hiddenBar(s, hud, "Car Health");
    auto& destroy = body.addComponent<game::DestroyTank>();
    destroy.DestroyBody = &wreck(s, "Car Wreck", at, {1.8f, 0.8f, 4});
    destroy.OriginalCarBodyParts = {&hull, hull.parent()->findChild("Cabin")};

    auto& gun = car.addComponent<game::Turret>();
    GameObject& mount = part(s, "Gun Mount", car, PrimitiveType::Cylinder, {0, 2.1f, 0.6f},
                             {0.3f, 0.2f, 0.3f}, kDarkMetal);
    part(s, "Barrel", mount, PrimitiveType::Box, {0, 0, 2.5f}, {0.3f, 0.5f, 4}, kDarkMetal);
    GameObject& smoke = part(s, "Gun Smoke", car, PrimitiveType::Sphere, {0, 2.4f, 0.6f},
                             {0.6f, 0.6f, 0.6f}, {0.15f, 0.15f, 0.15f, 1});
    smoke.setActive(false);
    gun.ActiveObject = &smoke;
    GameObject& gunner = s.create(std::string(game::object::kCarMachineGunner), &car);
    gunner.setLayer(game::layer::kVehicleGunner);
    gunner.transform().setLocalPosition({0, 1.35f, 0.2f});
    gunner.addComponent<BoxCollider>().setSize({0.5f, 0.9f, 0.4f});
    gunner.addComponent<game::CharacterStats>();
    part(s, "Torso", gunner, PrimitiveType::Capsule, {0, 0.2f, 0}, {0.45f, 0.35f, 0.35f},
         kOliveDrab);
    part(s, "Helmet", gunner, PrimitiveType::Sphere, {0, 0.62f, 0}, {0.28f, 0.24f, 0.28f},
         kOliveDrab);
    return car;
}

/// The anti-aircraft gun: its base (tagged "Flak88"), the wreck it leaves and its gun.
void addFlak(Scene& s, GameObject& parent, const Vec3& at) {
    GameObject& flak =
        block(s, std::string(game::tag::kFlak88), at + Vec3{0, 0.4f, 0}, {2.4f, 0.8f, 2.4f},
              game::tag::kFlak88, kOliveDrab, look::Pattern::Metal, &parent);
    auto& destroy = flak.addComponent<game::DestroyTank>();
    destroy.DestroyBody = &wreck(s, "Flak88 Wreck", at, {2.4f, 0.5f, 2.4f});
    GameObject& gun = s.create("Flak Gun", &flak);
    gun.transform().setLocalPosition({0, 0.9f, 0});
    gun.addComponent<game::Turret>();
    GameObject& barrel = s.create("Flak Barrel", &gun);
    barrel.transform().setPosition(at + Vec3{0, 1.9f, 0.9f});
    barrel.transform().setRotation(Quat::euler(-40, 0, 0));
    barrel.transform().setLocalScale({0.18f, 0.18f, 3});
    mesh(barrel, PrimitiveType::Box, kDarkMetal);
    destroy.OriginalCarBodyParts = {&gun};
}

/// A tank under the tank counter: its hull and turret on the hit box the blasts look for.
void addTank(Scene& s, const rig::RigHud& hud, GameObject& counter, const Vec3& at) {
    GameObject& tank = s.create("Tank", &counter);
    tank.transform().setPosition(at);
    tank.addComponent<game::EnemyHealth>().HealthBar = &hiddenBar(s, hud, "Tank Health");
    tank.addComponent<game::DestroyTank>().DestroyBody = &wreck(s, "Tank Wreck", at, {3, 1, 5});
    GameObject& box = s.create("Tank Hit Box", &tank);
    box.setLayer(game::layer::kTankHitBox);
    box.setTag(std::string(game::tag::kMetal));
    box.transform().setLocalPosition({0, 0.8f, 0});
    box.addComponent<BoxCollider>().setSize({3, 1.6f, 5});
    part(s, "Hull", box, PrimitiveType::Box, {}, {3, 1.2f, 5}, kOliveDrab);
    part(s, "Turret", box, PrimitiveType::Box, {0, 0.95f, -0.3f}, {1.8f, 0.7f, 2.2f}, kOliveDrab);
    part(s, "Gun", box, PrimitiveType::Box, {0, 0.95f, 2}, {0.2f, 0.2f, 2.6f}, kDarkMetal);
}

/// The "Scientist": a civilian the blasts do not hurt; its objective reports.
void addScientist(Scene& s, const Vec3& at) {
    GameObject& sci = s.create(std::string(game::object::kScientist));
    sci.setLayer(game::layer::kSoldier);
    sci.setTag(std::string(game::tag::kFlesh));
    sci.transform().setPosition(at + Vec3{0, 0.9f, 0});
    sci.addComponent<CapsuleCollider>().setHeight(1.8f);
    part(s, "Coat", sci, PrimitiveType::Capsule, {}, {0.55f, 0.75f, 0.4f}, kCoat);
    part(s, "Head", sci, PrimitiveType::Sphere, {0, 0.75f, 0}, {0.24f, 0.26f, 0.24f},
         {0.8f, 0.65f, 0.5f, 1});
    s.create("Objective Point", &sci).addComponent<game::PointCollision>();
}

/// A character of the second NPC kind: its root with its AI and damage, and body parts that
/// pass their hits on.
void addNpc(Scene& s, const Vec3& at) {
    GameObject& npc = s.create("Npc");
    npc.setLayer(game::layer::kNpc);
    npc.transform().setPosition(at + Vec3{0, 0.9f, 0});
    npc.addComponent<CapsuleCollider>().setHeight(1.8f);
    auto& ai = npc.addComponent<game::AIR>();
    npc.addComponent<game::CharacterDamage>();
    struct Part {
        const char* name;
        Vec3 at, size;
    } const parts[] = {
        {"Head", {0, 0.72f, 0}, {0.26f, 0.28f, 0.26f}},
        {"Chest", {0, 0.25f, 0}, {0.5f, 0.6f, 0.3f}},
        {"Legs", {0, -0.5f, 0}, {0.4f, 0.8f, 0.25f}},
    };
    for (const Part& p : parts) {
        GameObject& g = part(s, p.name, npc, PrimitiveType::Box, p.at, p.size, kShirt);
        g.setLayer(game::layer::kNpc);
        g.addComponent<BoxCollider>();
        g.addComponent<game::LocationDamage>().AIComponent = &ai;
    }
}

/// The counters: the soldiers' (the kill-all set-up: a controller never switched on, one
/// place a soldier), the gunners' (the car and the gun under it) and the tanks', with the
/// targets further out.
void addTargetsAndCounters(Scene& s, const rig::RigHud& hud) {
    GameObject& counter = s.create("Enemy Count");
    auto& mission = counter.addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>();
    mission.setEnabled(false);
    mission.enemiesInstantiation.emplace_back().PositionsOfInstantiation.resize(kSoldiers);
    auto& count = counter.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeftTextEnableOrDisable = true;
    if (hud.enemyLeft) count.EnemyLeft = hud.enemyLeft->getComponent<Text>();

    GameObject& gunners = s.create("Gunners");
    addCar(s, hud, gunners, {-12, 0, 30});
    addFlak(s, gunners, {13, 0, 28});
    gunners.addComponent<game::EnemyCount1>().KillAllEnemies = true;

    GameObject& tanks = s.create("Tanks");
    addTank(s, hud, tanks, {24, 0, 40});
    ui::UiBuilder ui(s);
    Text& left = ui.label("TankCount", *hud.canvas,
                          {.anchor = ui::kTop, .size = {200, 40}, .pos = {230, -36}},
                          {.text = "", .fontSize = 28});
    left.raycastTarget = false;
    tanks.addComponent<game::EnemyTankCount>().TextObj = &left.gameObject();

    addScientist(s, {-7, 0, 12});
    addNpc(s, {7, 0, 12});
    props::barrel(s, "Barrel 1", {-5, 0, 9});
    props::barrel(s, "Barrel 2", {-5.7f, 0, 9.4f}, 0.95f);
    props::crate(s, "Crate 1", {5, 0, 8});
    props::crate(s, "Crate 2", {5.3f, 1, 8.1f}, 0.96f);
}

/// "RPG" in the hands without spread or kick, so that a rocket from the spawn flies along the
/// crosshair's line; "GrenadeLauncher" the next weapon (the hands' other weapons are left out).
void holdLaunchers(const rig::PlayerRig& r) {
    auto* inv = r.weapons ? r.weapons->getComponent<game::PlayerWeapons>() : nullptr;
    if (!inv || size_t(kRpgSlot) >= inv->weaponOrder.size()) return;
    for (size_t i = 1; i < inv->weaponOrder.size(); ++i)
        if (const auto& slot = inv->weaponOrder[i])
            if (auto* w = slot->getComponent<game::WeaponBehavior>()) {
                w->haveWeapon = int(i) == kRpgSlot || int(i) == kLauncherSlot;
                w->playerWeapons = inv;
                if (int(i) == kRpgSlot) {
                    w->shotSpread = 0;
                    w->useWeaponKick = false;
                }
            }
    inv->firstWeapon = kRpgSlot;
}

}  // namespace

void build(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);
    addGround(s);
    rig::addObjectPool(s);
    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig player = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    holdLaunchers(player);
    // The rocket flies along the crosshair's line at eye height and bursts short of the face.
    const float eye = player.camera->transform().position().y;
    addWallAndSoldiers(s, {0, eye, kWallFace - kBurstShort});
    addTargetsAndCounters(s, hud);
    game::ScorePoints& score = missions::addScore(s, hud);
    missions::addLevelEnd(s, {}, &score);
}

void registerBlastRange(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::blast
