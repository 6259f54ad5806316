#include "content/range/FiringRange.h"

#include <algorithm>
#include <string>
#include <utility>

#include "combat/CombatNames.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/rig/RigPool.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::range {

namespace {

using namespace engine;
using look::Pattern;

constexpr float kFixedStep = 1.0f / 60;  ///< s: physics at 60 Hz, as in the missions
constexpr int kFrameRate = 30;

/// How a surface looks and what its hits sound like (its tag).
struct Surface {
    std::string_view tag;
    Color color;
    Pattern pattern;
    BlendMode blend = BlendMode::Opaque;
};
constexpr Surface kStone{game::tag::kStone, {0.62f, 0.6f, 0.56f, 1}, Pattern::Concrete};
constexpr Surface kWood{game::tag::kWood, {0.62f, 0.44f, 0.26f, 1}, Pattern::Planks};
constexpr Surface kMetal{game::tag::kMetal, {0.5f, 0.54f, 0.58f, 1}, Pattern::Metal};
constexpr Surface kDirt{game::tag::kDirt, {0.5f, 0.4f, 0.28f, 1}, Pattern::Dirt};
constexpr Surface kGrass{game::tag::kGrass, {0.36f, 0.5f, 0.25f, 1}, Pattern::Dirt};
constexpr Surface kGlass{
    game::tag::kGlass, {0.7f, 0.85f, 0.95f, 0.35f}, Pattern::Metal, BlendMode::Transparent};
constexpr Surface kWater{
    game::tag::kWater, {0.2f, 0.42f, 0.55f, 0.55f}, Pattern::Metal, BlendMode::Transparent};
constexpr Surface kFlesh{game::tag::kFlesh, {0.72f, 0.55f, 0.42f, 1}, Pattern::Dirt};
constexpr Surface kPaint{game::tag::kUntagged, {0.85f, 0.7f, 0.15f, 1}, Pattern::Metal};

/// A part of `size` m centred at `centre`, tagged, textured in world units (a tile per 2 m).
GameObject& solid(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Surface& sf, PrimitiveType type = PrimitiveType::Box,
                  GameObject* parent = nullptr) {
    GameObject& g = s.create(name, parent);
    g.setTag(std::string(sf.tag));
    g.transform().setLocalPosition(centre);
    g.transform().setLocalScale(type == PrimitiveType::Cylinder || type == PrimitiveType::Capsule
                                    ? Vec3{size.x, size.y / 2, size.z}
                                    : size);
    auto& mr = g.addComponent<MeshRenderer>(type);
    mr.material().color = sf.color;
    mr.material().blend = sf.blend;
    mr.material().texture = look::surfaceTexture(s.engine().resources(), sf.pattern);
    // A tile every 2 m along the part's two longest sides.
    float a = size.x, b = size.y, c = size.z;
    if (a < b) std::swap(a, b);
    if (b < c) std::swap(b, c);
    if (a < b) std::swap(a, b);
    mr.material().textureScale = {std::max(a / 2, 1.f), std::max(b / 2, 1.f)};
    if (sf.blend != BlendMode::Opaque) mr.shadowCasting = ShadowCasting::Off;
    switch (type) {
        case PrimitiveType::Sphere:
            g.addComponent<SphereCollider>();
            break;
        case PrimitiveType::Capsule:
            g.addComponent<CapsuleCollider>();
            break;
        default:
            g.addComponent<BoxCollider>();
            break;
    }
    return g;
}

void addLight(Scene& s) {
    // The sun stands behind and above the booth: the weapon's shading casts a line to it.
    look::addDaylight(s, {.sun = Quat::euler(48, 25, 0),
                          .sunDistance = 120,
                          .intensity = 1.1f,
                          .sunColor = {1, 0.95f, 0.86f, 1},
                          .ambient = {0.42f, 0.45f, 0.5f, 1},
                          .fog = {0.74f, 0.8f, 0.86f, 1},
                          .fogStart = 35,
                          .fogEnd = 140});
}

/// The ground, the lane's earth banks and the stone wall at its end.
void addLane(Scene& s) {
    solid(s, "Field", {0, -0.5f, 0}, {120, 1, 120}, kGrass);
    solid(s, "Lane", {0, -0.49f, 8}, {kWallWidth, 1, 16}, kDirt);
    solid(s, "Bank Left", {-kWallWidth / 2 - 1, 1.2f, 7}, {2, 2.4f, 18}, kDirt);
    solid(s, "Bank Right", {kWallWidth / 2 + 1, 1.2f, 7}, {2, 2.4f, 18}, kDirt);
    solid(s, "Stone Wall", {0, kWallHeight / 2, kStart.z + kWallAhead + kWallThickness / 2},
          {kWallWidth, kWallHeight, kWallThickness}, kStone);
    // Distance boards along the left bank.
    for (int m : {5, 10}) {
        solid(s, "Marker " + std::to_string(m), {-kWallWidth / 2 + 0.3f, 0.6f, float(m)},
              {0.1f, 1.2f, 0.1f}, kWood);
        solid(s, "Marker Board " + std::to_string(m), {-kWallWidth / 2 + 0.3f, 1.3f, float(m)},
              {0.05f, 0.35f, 0.5f}, kPaint);
    }
}

/// The firing line: a concrete slab, a counter and the booth, whose roof shades the weapon.
void addBooth(Scene& s) {
    solid(s, "Firing Line", {0, 0.05f, -0.5f}, {kWallWidth, 0.1f, 3}, kStone);
    solid(s, "Counter", {0, 0.5f, 0.9f}, {2.6f, 0.08f, 0.5f}, kWood);
    solid(s, "Counter Front", {0, 0.25f, 1.12f}, {2.6f, 0.5f, 0.06f}, kWood);
    constexpr float w = 3.2f, z0 = -1.6f, z1 = 1.3f;
    solid(s, "Booth Roof", {0, kRoofHeight + 0.06f, (z0 + z1) / 2},
          {w + 0.4f, 0.12f, z1 - z0 + 0.4f}, kMetal);
    for (float x : {-w / 2, w / 2}) {
        solid(s, x < 0 ? "Booth Wall Left" : "Booth Wall Right",
              {x, kRoofHeight / 2, (z0 + z1) / 2}, {0.08f, kRoofHeight, z1 - z0}, kWood);
    }
    solid(s, "Booth Back", {0, kRoofHeight / 2, z0}, {w, kRoofHeight, 0.08f}, kWood);
}

/// A panel of `sf` on two posts, its face 1.2 x 1.5 m.
void panel(Scene& s, const char* name, float x, const Surface& sf) {
    solid(s, std::string(name) + " Panel", {x, 1.3f, kPanelZ}, {1.2f, 1.5f, 0.08f}, sf);
    for (float dx : {-0.65f, 0.65f})
        solid(s, std::string(name) + " Post", {x + dx, 1, kPanelZ}, {0.1f, 2, 0.1f}, kWood);
}

/// The raised basin: stone walls round a floor, a metal plate lying under the surface, and the
/// surface itself on the water layer, which the cast below water skips.
void addBasin(Scene& s) {
    const Vec3 c = kBasin;
    constexpr float w = 2.4f, d = 2.4f, h = 0.8f, t = 0.15f;
    solid(s, "Basin Floor", c + Vec3{0, 0.05f, 0}, {w, 0.1f, d}, kStone);
    solid(s, "Basin Wall Near", c + Vec3{0, h / 2, -d / 2}, {w, h, t}, kStone);
    solid(s, "Basin Wall Far", c + Vec3{0, h / 2, d / 2}, {w, h, t}, kStone);
    solid(s, "Basin Wall Left", c + Vec3{-w / 2, h / 2, 0}, {t, h, d}, kStone);
    solid(s, "Basin Wall Right", c + Vec3{w / 2, h / 2, 0}, {t, h, d}, kStone);
    solid(s, "Sunken Target", c + Vec3{0, 0.2f, 0.3f}, {1, 0.06f, 1}, kMetal, PrimitiveType::Box)
        .transform()
        .setLocalRotation(Quat::euler(-20, 0, 0));
    GameObject& water =
        solid(s, "Water Surface", {c.x, kWaterSurfaceY, c.z}, {w - t, 0.02f, d - t}, kWater);
    water.setLayer(game::layer::kWaterSurface);
}

/// A standing dummy of head, torso and legs, every part tagged as flesh.
void addDummy(Scene& s) {
    GameObject& root = s.create("Dummy");
    root.transform().setPosition(kDummy);
    solid(s, "Dummy Post", {0, 0.45f, 0}, {0.08f, 0.9f, 0.08f}, kWood, PrimitiveType::Box, &root);
    solid(s, "Dummy Torso", {0, 1.3f, 0}, {0.45f, 0.8f, 0.3f}, kFlesh, PrimitiveType::Capsule,
          &root);
    solid(s, "Dummy Head", {0, 1.9f, 0}, {0.24f, 0.26f, 0.24f}, kFlesh, PrimitiveType::Sphere,
          &root);
}

/// Props on the damage layers: barrels on layer 0 left of the lane, clay pots on layer 1 right
/// of it, a loose crate on a table (a body shots push), and a sensor gate (a trigger).
void addProps(Scene& s) {
    for (int i = 0; i < 3; ++i) {
        solid(s, "Barrel " + std::to_string(i + 1), {-6.5f + 0.7f * float(i), 0.45f, 7.5f},
              {0.6f, 0.9f, 0.6f}, kMetal, PrimitiveType::Cylinder)
            .setLayer(game::layer::kProp);
    }
    solid(s, "Pot Shelf", {6, 0.5f, 7.5f}, {2, 1, 0.5f}, kWood);
    for (int i = 0; i < 3; ++i) {
        solid(s, "Clay Pot " + std::to_string(i + 1), {5.4f + 0.6f * float(i), 1.18f, 7.5f},
              {0.34f, 0.36f, 0.34f}, {game::tag::kUntagged, {0.7f, 0.4f, 0.25f, 1}, Pattern::Dirt},
              PrimitiveType::Sphere)
            .setLayer(game::layer::kBreakable);
    }
    solid(s, "Crate Table", kCrateTable + Vec3{0, 0.4f, 0}, {1.2f, 0.8f, 0.8f}, kWood);
    GameObject& crate =
        solid(s, "Loose Crate", kCrateTable + Vec3{0, 0.8f + 0.251f, 0}, {0.5f, 0.5f, 0.5f}, kWood);
    crate.addComponent<Rigidbody>().setMass(6);
    // The gate: a painted frame round a trigger volume that shots pass through.
    const Vec3 g = kGate;
    for (float dx : {-0.7f, 0.7f})
        solid(s, "Gate Post", g + Vec3{dx, 1, 0}, {0.1f, 2, 0.1f}, kPaint);
    solid(s, "Gate Bar", g + Vec3{0, 2.05f, 0}, {1.5f, 0.1f, 0.1f}, kPaint);
    GameObject& sensor = s.create("Sensor Gate");
    sensor.transform().setPosition(g + Vec3{0, 1, 0});
    sensor.transform().setLocalScale({1.3f, 1.9f, 0.3f});
    sensor.addComponent<BoxCollider>().setIsTrigger(true);
}

/// Every weapon of the set in the inventory, "LUGER" in the hands.
void holdEverything(const rig::PlayerRig& r) {
    auto* inv = r.weapons ? r.weapons->getComponent<game::PlayerWeapons>() : nullptr;
    if (!inv) return;
    for (const auto& slot : inv->weaponOrder)
        if (slot)
            if (auto* w = slot->getComponent<game::WeaponBehavior>()) w->haveWeapon = true;
    inv->firstWeapon = rig::kStartWeapon;
}

}  // namespace

void build(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(kFixedStep);
    e.time().setTargetFrameRate(kFrameRate);
    addLight(s);
    addLane(s);
    addBooth(s);
    panel(s, "Wood", -6, kWood);
    panel(s, "Metal", -3.5f, kMetal);
    panel(s, "Dirt", 3.5f, kDirt);
    panel(s, "Glass", 6, kGlass);
    addBasin(s);
    addDummy(s);
    addProps(s);
    rig::addObjectPool(s);
    const rig::RigHud hud = rig::buildRigHud(s);
    holdEverything(rig::buildPlayerRig(s, hud, kStart, 0));
}

void registerScenes(SceneRegistry& registry) {
    registry.add(std::string(kScene), build);
}

}  // namespace content::range
