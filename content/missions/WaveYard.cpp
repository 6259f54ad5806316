#include "content/missions/WaveYard.h"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionRoot.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MarkerHud.h"
#include "missions/EnemyTankCount.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/TempGameManager.h"
#include "shell/ShellNames.h"

namespace content::missions {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;
constexpr int kFrameRate = 30;
constexpr float kWallHeight = 3;    ///< m
constexpr float kWallThick = 0.5f;  ///< m
constexpr int kDeepReserve = 9000;  ///< rounds: the lane's gun never runs dry
constexpr Color kGround{0.42f, 0.4f, 0.34f, 1};
constexpr Color kWall{0.55f, 0.52f, 0.47f, 1};
constexpr Color kBarrier{0.66f, 0.62f, 0.52f, 1};  ///< lighter than the walls: the cover
constexpr Color kTankColor{0.3f, 0.34f, 0.24f, 1};

GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Color& color, std::string_view tag, look::Pattern pattern,
                  GameObject* parent = nullptr) {
    GameObject& g = s.create(name, parent);
    g.setTag(std::string(tag));
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    auto& mr = g.addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.material().color = color;
    mr.material().texture = look::surfaceTexture(s.engine().resources(), pattern);
    // A tile every 2 m along the block's two longest sides.
    float a = size.x, b = size.y, c = size.z;
    if (a < b) std::swap(a, b);
    if (b < c) std::swap(b, c);
    if (a < b) std::swap(a, b);
    mr.material().textureScale = {std::max(a / 2, 1.f), std::max(b / 2, 1.f)};
    g.addComponent<BoxCollider>();
    g.addComponent<NavStatic>();
    return g;
}

/// The lane: the ground, two side walls and the two end walls, the rig near the first.
void lane(Scene& s) {
    const float mid = kLaneLength * 0.5f, halfW = kLaneWidth * 0.5f + kWallThick * 0.5f;
    const float wallY = kWallHeight * 0.5f;
    GameObject& ground =
        block(s, "Ground", {0, -0.5f, mid}, {kLaneWidth + 2 * kWallThick, 1, kLaneLength + 2},
              kGround, game::tag::kDirt, look::Pattern::Dirt);
    // Its top face spans x and z: a tile every 2 m on both.
    ground.getComponent<MeshRenderer>()->material().textureScale = {
        (kLaneWidth + 2 * kWallThick) / 2, (kLaneLength + 2) / 2};
    block(s, "Wall Left", {-halfW, wallY, mid}, {kWallThick, kWallHeight, kLaneLength}, kWall,
          game::tag::kStone, look::Pattern::Concrete);
    block(s, "Wall Right", {halfW, wallY, mid}, {kWallThick, kWallHeight, kLaneLength}, kWall,
          game::tag::kStone, look::Pattern::Concrete);
    block(s, "Wall Near", {0, wallY, -kWallThick * 0.5f}, {kLaneWidth, kWallHeight, kWallThick},
          kWall, game::tag::kStone, look::Pattern::Concrete);
    block(s, "Wall Far", {0, wallY, kLaneLength + kWallThick * 0.5f},
          {kLaneWidth, kWallHeight, kWallThick}, kWall, game::tag::kStone, look::Pattern::Concrete);
    block(s, "Low Wall", {0, kBarrierHeight * 0.5f, kBarrierZ}, {kLaneWidth, kBarrierHeight, 0.4f},
          kBarrier, game::tag::kStone, look::Pattern::Concrete);
    look::addDaylight(s, {.sun = Quat::euler(50, -35, 0), .fogStart = 40, .fogEnd = 160});
}

/// The rig, invulnerable, holding the automatic "MP 40" with a reserve that lasts.
rig::PlayerRig player(Scene& s, const rig::RigHud& hud) {
    rig::PlayerRig r = rig::buildPlayerRig(s, hud, {0, 0, kRigZ}, 0);
    r.player->getComponent<game::FPSPlayer>()->invulnerable = true;
    auto& inv = *r.weapons->getComponent<game::PlayerWeapons>();
    if (auto& gun = inv.weaponOrder[size_t(rig::kSmgSlot)])
        if (auto* w = gun->getComponent<game::WeaponBehavior>()) {
            w->haveWeapon = true;
            w->ammo = kDeepReserve;
        }
    inv.firstWeapon = rig::kSmgSlot;
    return r;
}

std::vector<GameObject*> spawnPoints(Scene& s, std::span<const SpawnPoint> wave) {
    std::vector<GameObject*> out;
    for (const SpawnPoint& p : wave) {
        GameObject& g = s.create(p.name);
        g.transform().setPosition({p.at.x, 0, p.at.y});
        g.transform().setLocalRotation(Quat::euler(0, 180, 0));  // facing the rig
        out.push_back(&g);
    }
    return out;
}

/// Where the director would take the mission's roots from.
Ref<GameObject>& levelField(game::TempGameManager& m, int n) {
    using M = game::TempGameManager;
    static constexpr Ref<GameObject> M::*kRoots[M::kMissions] = {
        &M::Level_1,  &M::Level_2,  &M::Level_3,  &M::Level_4,  &M::Level_5,  &M::Level_6,
        &M::Level_7,  &M::Level_8,  &M::Level_9,  &M::Level_10, &M::Level_11, &M::Level_12,
        &M::Level_13, &M::Level_14, &M::Level_15, &M::Level_16, &M::Level_17, &M::Level_18,
        &M::Level_19, &M::Level_20, &M::Level_21, &M::Level_22, &M::Level_23, &M::Level_24,
        &M::Level_25, &M::Level_26, &M::Level_27, &M::Level_28, &M::Level_29, &M::Level_30};
    return m.*kRoots[n - 1];
}

/// The level director, given only what this yard needs: the environment objects, both rigs, the
/// start transforms at the rig's pose (so that its placement keeps the rig where it stands) and the
/// roots.
game::TempGameManager& director(Scene& s, const rig::PlayerRig& r, GameObject& sniper) {
    GameObject& g = s.create("TempGameManager");
    auto& m = g.addComponent<game::TempGameManager>();
    m.ControlSniper = &sniper;
    m.Control = r.player;
    Ref<GameObject>* envs[] = {&m.Env1, &m.Env2, &m.Env3};
    for (size_t i = 0; i < std::size(envs); ++i) {
        GameObject& e = s.create("Env" + std::to_string(i + 1));
        e.setActive(false);  // the director switches on the one of its mission
        *envs[i] = &e;
    }
    GameObject& starts = s.create("Player Starting Transforms");
    for (int i = 0; i < kStartTransforms; ++i) {
        GameObject& t = s.create("Start " + std::to_string(i), &starts);
        t.transform().setPosition(r.player->transform().position());
        t.transform().setLocalRotation(r.player->transform().localRotation());
        m.PlayerStartingTransform.emplace_back(&t);
    }
    return m;
}

/// The sniper-position rig's placeholder: off, with its damage receiver and health bar.
GameObject& sniperRig(Scene& s) {
    GameObject& g = s.create("ControlSniper");
    auto& dm = g.addComponent<game::DamageManager>();
    GameObject& bar = s.create("HealthBar", &g);
    dm.HealthBar = &bar;
    g.setActive(false);
    return g;
}

/// Three placeholder tanks under a tank counter, its read-out on the root's canvas.
void tanks(Scene& s, const KillAllRoot& root) {
    GameObject& counter = s.create("Tanks", root.root);
    for (int i = 0; i < kTanks; ++i)
        block(s, "Tank " + std::to_string(i), {-2.5f + 2.5f * float(i), 0.75f, kLaneLength - 1},
              {1.8f, 1.5f, 1.2f}, kTankColor, game::tag::kMetal, look::Pattern::Metal, &counter);
    auto& tc = counter.addComponent<game::EnemyTankCount>();
    tc.TextObj = &addReadout(s, root, "TextObj", {230, -36});
}

/// N1's enemy soldier as a wave's template. The controller hangs the wave's marker on every
/// soldier it spawns, so the template's own marker goes aside: one marker a soldier, the one
/// a kill hides.
GameObject& waveTemplate(Scene& s, const char* name, GameObject& spare) {
    GameObject& t = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    t.setName(name);
    if (auto* ai = t.getComponent<game::EnemyAI>(); ai && ai->HUD) {
        ai->HUD->setParent(&spare);
        ai->HUD = nullptr;
    }
    return t;
}

struct Shared {
    std::vector<GameObject*> wave0, wave1;
    std::vector<GameObject*> templates;
    GameObject* marker = nullptr;
    const GameObject* friendly = nullptr;  ///< the friendly soldier's template
    std::vector<GameObject*> hud;          ///< hidden while a briefing runs
};

bool isFriendly(std::string_view target) {
    return target == game::soldier::kProtectedSoldier ||
           target == game::object::kSecondFriendlySoldier;
}

KillAllRoot mission(Scene& s, const Shared& sh, const MissionRow& row) {
    KillAllRootDef def{.name = rootName(row.level),
                       .waves = {sh.wave0, sh.wave1},
                       .delay = kWaveDelay,
                       .templates = sh.templates,
                       .marker = sh.marker,
                       .bar = row.bar,
                       .loop = row.loop,
                       .ownTimer = row.ownTimer};
    KillAllRoot root = buildKillAllRoot(s, def);
    if (isFriendly(row.target)) {
        // The friendly soldier itself is the target the enemies hunt.
        GameObject& f = s.engine().instantiate(*sh.friendly, root.root);
        f.setName(std::string(row.target));
        f.transform().setPosition(row.targetAt);
        f.transform().setRotation(Quat::euler(0, 0, 0));
        root.controller->TargetOtherThenPlayer = &f;
    } else if (!row.target.empty()) {
        const std::string_view name = row.target;
        const TargetLook look = name == kCrate ? TargetLook::Crate
                                : name.starts_with(game::object::kPointForEnemies)
                                    ? TargetLook::Point
                                    : TargetLook::Person;
        addTarget(s, root, name, row.targetAt, look);
    }
    if (row.tanks) tanks(s, root);
    addBriefing(s, root, {row.briefing}, sh.hud);
    return root;
}

void build(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);
    lane(s);
    rig::addObjectPool(s);
    const rig::RigHud hud = rig::buildRigHud(s);
    const rig::PlayerRig r = player(s, hud);

    GameObject& markers = s.create(std::string(game::object::kMarkerCanvas));
    markers.addComponent<Canvas>().sortOrder = -1;  // under the controls
    markers.addComponent<MarkerHud>();

    Shared sh;
    sh.wave0 = spawnPoints(s, kWave0);
    sh.wave1 = spawnPoints(s, kWave1);
    GameObject& spare = s.createTemplate("Spare Soldier HUD");
    sh.templates = {&waveTemplate(s, kTemplateA, spare), &waveTemplate(s, kTemplateB, spare)};
    sh.marker = &buildEnemyMarkerTemplate(s);
    sh.friendly = &soldiers::buildSoldierTemplate(s, soldiers::Side::Friendly);
    sh.hud = {hud.canvas};

    auto& m = director(s, r, sniperRig(s));
    for (const MissionRow& row : kMissions)
        levelField(m, row.level) = mission(s, sh, row).root;
    addLevelEnd(s, {hud.canvas, &markers});
}

}  // namespace

const MissionRow* missionRow(int level) {
    for (const MissionRow& row : kMissions)
        if (row.level == level) return &row;
    return nullptr;
}

std::string rootName(int level) {
    return "Level " + std::to_string(level);
}

void registerWaveYard(SceneRegistry& registry) {
    registry.add(kWaveYard, build);
}

}  // namespace content::missions
