/*
 * Assembles a yard for trying out weapons on props: barrels on a dock, crates, a hanging lantern,
 * mines and barrels lent by the object pool. The order in build matters: the pool is made before
 * the placer that draws on it, and the player before the dock, whose height is worked out from the
 * camera. Plain solids come from one local helper, the props themselves from shared functions.
 */
#include "content/props/PropYard.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/props/PoolPlacer.h"
#include "content/props/Props.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::props {

namespace {

using namespace engine;

constexpr float kFixedStep = 1.0f / 60;  ///< s: physics at 60 Hz, as in the missions
// At this rate two physics steps fall to each frame.
constexpr int kFrameRate = 30;

constexpr Color kDirt{0.5f, 0.42f, 0.3f, 1};
constexpr Color kConcrete{0.62f, 0.6f, 0.56f, 1};
constexpr Color kDockWood{0.5f, 0.38f, 0.24f, 1};
constexpr Color kPost{0.35f, 0.3f, 0.26f, 1};

// Makes a solid box from its middle point and full size. The size goes into the scale, so the mesh
// and the collider grow together.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  std::string_view tag, const Color& c, look::Pattern pattern) {
    GameObject& g = s.create(name);
    g.setTag(std::string(tag));
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<BoxCollider>();
    auto& mr = g.addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.material().color = c;
    mr.material().texture = look::surfaceTexture(s.engine().resources(), pattern);
    // One texture unit for every 2 m, taken from the longer horizontal side. Heights under 1 count
    // as 1, so thin pieces do not get a stretched sliver: the ground gets {40, 0.5}, and the
    // gantry arm, 0.1 high, gets {0.525, 0.5}.
    mr.material().textureScale = {std::max(size.x, size.z) / 2, std::max(size.y, 1.f) / 2};
    return g;
}

void addGround(Scene& s) {
    look::addDaylight(s, {.sun = Quat::euler(42, -35, 0),
                          .intensity = 1.1f,
                          .sunColor = {1, 0.95f, 0.86f, 1},
                          .ambient = {0.42f, 0.45f, 0.5f, 1},
                          .fog = {0.74f, 0.8f, 0.86f, 1},
                          .fogStart = 40,
                          .fogEnd = 150});
    // Centred half its thickness down, so the top surface lies at y 0, where the player and the
    // props stand.
    block(s, "Ground", {0, -0.5f, 15}, {80, 1, 80}, game::tag::kDirt, kDirt, look::Pattern::Dirt);
}

/// The loading dock, its top at `top`, and the barrels on it with the wall between "BarrelA"
/// and "BarrelD".
void addDock(Scene& s, float top) {
    const Vec3 c = kDockCentre;
    // Centred at half its height, so the dock reaches from the ground up to `top`, which must be
    // above 0.
    block(s, "Loading Dock", {c.x, top / 2, c.z}, {kDockSize.x, top, kDockSize.z}, game::tag::kWood,
          kDockWood, look::Pattern::Planks);
    const Vec3 a{0, top, kBarrelAhead};
    // Only this barrel is cut to a single hit point, so the slightest damage is enough to set it
    // off; the others keep what barrel() gives them.
    barrel(s, "BarrelA", a, 1.0f).getComponent<game::ExplosiveObject>()->hitPoints = 1;
    barrel(s, "BarrelB", a + Vec3{-kChainGap, 0, 0}, 0.95f);
    barrel(s, "BarrelC", a + Vec3{0, 0, kFarGap}, 1.05f);
    barrel(s, "BarrelD", a + Vec3{kCoveredGap, 0, 0}, 0.97f);
    // Stands midway between BarrelA and BarrelD, with its base on the dock: 1.6 high and centred
    // 0.8 up.
    block(s, "Blast Wall", a + Vec3{kCoveredGap / 2, 0.8f, 0}, {0.25f, 1.6f, 2.4f},
          game::tag::kStone, kConcrete, look::Pattern::Concrete);
}

/// Crates on the ground (one with three arrows in its face), the hanging lantern on its gantry,
/// the mines and the pool's barrels.
void addYard(Scene& s) {
    crate(s, "Crate 1", {-5, 0, 10}, 1.0f);
    crate(s, "Crate 2", {-5.2f, 0, 11.1f}, 0.94f);
    crate(s, "Crate 3", {-5.1f, 1, 10.5f}, 1.04f);
    GameObject& target = crate(s, "Arrow Crate", kArrowCrate, 0.98f);
    // Each pair is a position and its angles. All three share z -0.5, so the arrows sit in the
    // same face.
    for (const auto& [at, euler] : {std::pair{Vec3{-0.2f, 0.15f, -0.5f}, Vec3{4, -6, 0}},
                                    std::pair{Vec3{0.15f, -0.1f, -0.5f}, Vec3{-3, 5, 0}},
                                    std::pair{Vec3{0.05f, 0.3f, -0.5f}, Vec3{8, 2, 0}}})
        stuckArrow(s, target, at, euler);

    const Vec3 l = kLantern;
    block(s, "Gantry Post", {l.x + 0.9f, 1.5f, l.z}, {0.15f, 3, 0.15f}, game::tag::kWood, kPost,
          look::Pattern::Wood);
    // The arm's underside is at 3.0, exactly on top of the post. It runs from just past the
    // lantern (0.075) to the post's outer side (0.975).
    block(s, "Gantry Arm", {l.x + 0.45f, 3.05f, l.z}, {1.05f, 0.1f, 0.1f}, game::tag::kWood, kPost,
          look::Pattern::Wood);
    lantern(s, "Lantern", l);

    int i = 0;
    for (const Vec3& at : kMines)
        mine(s, "Mine " + std::to_string(++i), at, kMineChance);

    auto& placer = s.create("Pooled Barrels").addComponent<PoolPlacer>();
    placer.poolIndex = rig::kPoolBarrel;
    // The spots are origins, so each is raised by half a barrel to make the copy stand on the
    // ground.
    for (const Vec3& at : kPooledBarrels)
        placer.spots.push_back(at + Vec3{0, kBarrelHeight / 2, 0});
}

/// "LUGER" in the hands and the bow as the next weapon.
void holdPistolAndBow(const rig::PlayerRig& r) {
    auto* inv = r.weapons ? r.weapons->getComponent<game::PlayerWeapons>() : nullptr;
    // Without an inventory, or with an order too short to hold the bow's slot, nothing is changed,
    // not even the first weapon. An empty bow slot only skips the bow.
    if (!inv || size_t(rig::kBowSlot) >= inv->weaponOrder.size()) return;
    if (const auto& bow = inv->weaponOrder[size_t(rig::kBowSlot)])
        if (auto* w = bow->getComponent<game::WeaponBehavior>()) w->haveWeapon = true;
    inv->firstWeapon = rig::kStartWeapon;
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
    holdPistolAndBow(player);
    // The crosshair looks along +Z at eye height: the barrels' centres stand on it.
    const float eye = player.camera->transform().position().y;
    // The dock makes up the difference between eye and half a barrel: with an eye at 1.6 and
    // barrels 1.0 high it would be 1.1 high.
    addDock(s, eye - kBarrelHeight / 2);
    addYard(s);
}

void registerScenes(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::props
