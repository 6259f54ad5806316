#include "content/missions/MissionYard.h"

#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/look/Daylight.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionRoot.h"
#include "content/missions/MissionScore.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/MarkerHud.h"
#include "missions/ActiveAndDisableCanvas.h"
#include "missions/ButtonController.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/LackFixer.h"
#include "missions/Level14.h"
#include "missions/MakeChild.h"
#include "missions/TempGameManager.h"
#include "shell/ShellNames.h"

namespace content::missions {

namespace {

using namespace engine;
using Director = game::TempGameManager;

constexpr int kDeepReserve = 9000;  ///< rounds: the yard's gun never runs dry
constexpr Color kGround{0.44f, 0.42f, 0.36f, 1};
constexpr Color kEnvColors[kEnvironments] = {{0.36f, 0.5f, 0.3f, 1},  {0.62f, 0.56f, 0.4f, 1},
                                             {0.8f, 0.82f, 0.86f, 1}, {0.5f, 0.38f, 0.3f, 1},
                                             {0.3f, 0.4f, 0.5f, 1},   {0.45f, 0.45f, 0.45f, 1}};
constexpr float kNearProps = 60;  ///< m, z of the crates seen from the start row
constexpr float kFarProps = -80;  ///< m, z of those beyond the culling distance from it
constexpr Color kProp{0.55f, 0.45f, 0.32f, 1};
constexpr Color kBombColor{0.25f, 0.25f, 0.22f, 1};
constexpr Color kStartColor{0.9f, 0.8f, 0.2f, 1};
/// The wave's three spawn points, m from the bomb (across, along): around it, facing the rig.
constexpr Vec2 kAroundBomb[] = {{-2, 1}, {0, 2}, {2, 1}};

GameObject& box(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                const Color& color, GameObject* parent = nullptr, bool solid = true) {
    GameObject& g = s.create(name, parent);
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    if (solid) {
        g.addComponent<BoxCollider>();
        g.addComponent<NavStatic>();
    }
    return g;
}

/// The ground spans the start row, the positions row, every bomb and the crates.
void ground(Scene& s) {
    GameObject& g = box(s, "Ground", {28.5f, -0.5f, -10}, {110, 1, 160}, kGround);
    g.setTag(std::string(game::tag::kDirt));
    look::addDaylight(s, {.sun = Quat::euler(50, -35, 0), .fogStart = 60, .fogEnd = 220});
}

/// C1's rig at the origin under "Rigs", its prefab root kept as "Control" so that switching
/// the rig off and placing it reach all its parts; invulnerable, holding the "MP 40".
rig::PlayerRig playerRig(Scene& s, const rig::RigHud& hud, GameObject& rigs) {
    rig::PlayerRig r = rig::buildPlayerRig(s, hud, {0, 0, 0}, 0);
    r.root->setName(kControl);
    r.root->setParent(&rigs);
    auto& fps = *r.player->getComponent<game::FPSPlayer>();
    fps.invulnerable = true;
    fps.removePrefabRoot = false;
    auto& inv = *r.weapons->getComponent<game::PlayerWeapons>();
    if (auto& gun = inv.weaponOrder[size_t(rig::kSmgSlot)])
        if (auto* w = gun->getComponent<game::WeaponBehavior>()) {
            w->haveWeapon = true;
            w->ammo = kDeepReserve;
        }
    inv.firstWeapon = rig::kSmgSlot;
    return r;
}

/// The sniper-position rig's placeholder: off, its damage receiver and health bar, and the
/// camera the marker hand-off takes from its first child's second child.
GameObject& sniperRig(Scene& s, GameObject& rigs) {
    GameObject& g = s.create(kControlSniper, &rigs);
    g.transform().setPosition({-4, 0, 0});
    auto& dm = g.addComponent<game::DamageManager>();
    GameObject& body = s.create("SniperBody", &g);
    dm.HealthBar = &s.create("HealthBar", &body);
    GameObject& cam = s.create("SniperCamera", &body);
    cam.transform().setLocalPosition({0, 1.6f, 0});
    cam.addComponent<Camera>().setEnabled(false);  // the rig's main camera draws
    g.setActive(false);
    return g;
}

/// The director with its environment patches (off), start transforms, positions and rigs;
/// the roots are filled in by the missions.
Director& director(Scene& s, GameObject& control, GameObject& sniper) {
    auto& m = s.create("TempGameManager").addComponent<Director>();
    m.Control = &control;
    m.ControlSniper = &sniper;
    for (int i = 1; i <= kEnvironments; ++i) {
        GameObject& e = box(s, "Env" + std::to_string(i), {28.5f, 0.01f, 32}, {64, 0.02f, 34},
                            kEnvColors[i - 1], nullptr, false);
        e.setActive(false);  // the director switches on the one of its mission
        m.environmentField(i) = &e;
    }
    for (int i = 0; i < kYardStarts; ++i) {
        GameObject& t = s.create(startTransformName(i));
        t.transform().setPosition(startTransformAt(i));  // facing +z
        box(s, "Mark", startTransformAt(i) + Vec3{0, 0.02f, 0}, {0.6f, 0.02f, 0.6f}, kStartColor,
            &t, false);
        m.PlayerStartingTransform.emplace_back(&t);
    }
    for (int i = 0; i < kYardPositions; ++i)
        m.Player_Positions_AcordToLevel.push_back(positionAt(i));
    for (int n = 1; n <= Director::kMissions; ++n) {
        if (n == 5 || yardMission(n)) continue;  // 5 unassigned; the missions build their own
        GameObject& root = s.create(yardRootName(n));
        root.setActive(false);
        m.levelField(n) = &root;
    }
    return m;
}

/// N1's enemy soldier as the wave's template; its own marker goes aside, as the controller
/// hangs the wave's marker on every soldier it spawns.
GameObject& waveTemplate(Scene& s, GameObject& spare) {
    GameObject& t = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    t.setName("Yard Soldier");
    if (auto* ai = t.getComponent<game::EnemyAI>(); ai && ai->HUD) {
        ai->HUD->setParent(&spare);
        ai->HUD = nullptr;
    }
    return t;
}

struct Shared {
    GameObject* templ = nullptr;
    GameObject* marker = nullptr;
    std::vector<GameObject*> hud;  ///< hidden while a briefing runs
};

/// A kill-all root in place of the mission's empty one: one wave around its bomb, which the
/// HUD's blast button detonates while the root is on.
void mission(Scene& s, Director& m, const Shared& sh, const YardMission& row,
             game::ButtonController* buttons) {
    const Vec3 bomb = bombAt(row);
    std::vector<GameObject*> points;
    for (size_t i = 0; i < std::size(kAroundBomb); ++i) {
        GameObject& p = s.create("Spawn " + std::to_string(row.level) + "_" + std::to_string(i));
        p.transform().setPosition(bomb + Vec3{kAroundBomb[i].x, 0, kAroundBomb[i].y});
        p.transform().setLocalRotation(Quat::euler(0, 180, 0));  // facing the rig
        points.push_back(&p);
    }
    KillAllRoot root = buildKillAllRoot(s, {.name = yardRootName(row.level),
                                            .waves = {points},
                                            .delay = kYardWaveDelay,
                                            .templates = {sh.templ},
                                            .marker = sh.marker});
    m.levelField(row.level) = root.root;
    GameObject& b =
        box(s, kBomb, bomb + Vec3{0, 0.25f, 0}, {0.6f, 0.5f, 0.4f}, kBombColor, root.root, false);
    if (buttons) buttons->Bombs.emplace_back(&b);
    if (!row.target.empty())
        addTarget(s, root, row.target, startTransformAt(row.start) + Vec3{0, 0, 4},
                  TargetLook::Point);
    if (row.level == 14) {
        s.create("Level14", root.root).addComponent<game::Level14>().zoom =
            &s.create("zoom", root.root);
    }
    addBriefing(s, root, {"Soldiers come at you from the bomb ahead. Stop them."}, sh.hud);
}

/// The snow-or-hill switch over a canvas and two variants, each under its own root.
void snowOrHill(Scene& s) {
    auto& sw = s.create("ActiveAndDisableCanvas").addComponent<game::ActiveAndDisableCanvas>();
    sw.CanvasObj = &s.create("CanvasObj");
    GameObject& snow = s.create("Snow");
    snow.setActive(false);
    sw.SnowObj = &box(s, "SnowObj", {-12, 0.5f, 30}, {2, 1, 2}, {0.95f, 0.95f, 1, 1}, &snow);
    GameObject& hill = s.create("Hill");
    hill.setActive(false);
    sw.HillObj = &box(s, "HillObj", {-12, 0.5f, 34}, {2, 1, 2}, {0.4f, 0.5f, 0.3f, 1}, &hill);
}

/// Crates along the yard, culled around the rig; those under "Static" always drawn.
void props(Scene& s, GameObject& player) {
    GameObject& fixerObj = s.create(kLackFixerObj);  // its own object: a short list removes it
    auto& fixer = fixerObj.addComponent<game::LackFixer>();
    fixer.Player = &player;
    fixer.RunLackFixer = true;
    GameObject& held = s.create(kStaticProps);
    for (int i = 0; i < 12; ++i) {
        const bool isStatic = i % 4 == 0;
        GameObject& parent = isStatic ? held : s.create("Props " + std::to_string(i));
        const Vec3 at{-8 + 12.0f * float(i % 6), 0.5f, i < 6 ? kNearProps : kFarProps};
        if (!isStatic) parent.transform().setPosition(at);
        GameObject& crate = box(s, "Crate", at, {1, 1, 1}, kProp, &parent);
        fixer.CombineObjs.emplace_back(&crate);
    }
    // MakeChild: a marker post authored apart from the crate it belongs to.
    auto& mc = s.create("MakeChild").addComponent<game::MakeChild>();
    mc.Parent = &s.create("Parent");
    mc.Child = &box(s, "Child", {-8, 1.5f, 60}, {0.2f, 2, 0.2f}, kStartColor, nullptr, false);
}

void build(Scene& s) {
    rig::addObjectPool(s);
    ground(s);
    const rig::RigHud hud = rig::buildRigHud(s);
    GameObject& rigs = s.create(kRigs);
    const rig::PlayerRig r = playerRig(s, hud, rigs);
    GameObject& sniper = sniperRig(s, rigs);

    GameObject& markers = s.create(std::string(game::object::kMarkerCanvas));
    markers.addComponent<Canvas>().sortOrder = -1;  // under the controls
    markers.addComponent<MarkerHud>();

    Shared sh;
    GameObject& spare = s.createTemplate("Spare Soldier HUD");
    sh.templ = &waveTemplate(s, spare);
    sh.marker = &buildEnemyMarkerTemplate(s);
    sh.hud = {hud.canvas};

    Director& m = director(s, *r.root, sniper);
    auto* buttons = hud.canvas->getComponent<game::ButtonController>();
    for (const YardMission& row : kYardMissions)
        mission(s, m, sh, row, buttons);
    snowOrHill(s);
    props(s, *r.player);
    game::ScorePoints& score = addScore(s, hud);
    if (hud.headShotSplash) addSplashCounter(s, *hud.headShotSplash);
    addLevelEnd(s, {hud.canvas, &markers}, &score);
}

}  // namespace

Vec3 startTransformAt(int i) {
    return {kStartSpacing * float(i), 0, kStartZ};
}
Vec3 positionAt(int i) {
    return {kStartSpacing * float(i), 0, kPositionZ};
}
std::string startTransformName(int i) {
    return "PlayerStartingTransform_" + std::to_string(i);
}
std::string yardRootName(int level) {
    return "Level_" + std::to_string(level);
}

const YardMission* yardMission(int level) {
    for (const YardMission& m : kYardMissions)
        if (m.level == level) return &m;
    return nullptr;
}

Vec3 bombAt(const YardMission& m) {
    return startTransformAt(m.start) + Vec3{0, 0, kWaveAhead};
}

void buildMissionYard(Scene& scene) {
    build(scene);
}

void registerMissionYard(SceneRegistry& registry) {
    registry.add(kMissionYard, build);
}

}  // namespace content::missions
