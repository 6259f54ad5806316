#include "content/world/Env2Town.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "content/env/Building.h"
#include "content/env/BuildingMesh.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "content/env/Terrain.h"
#include "content/world/Env2.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

namespace content::world::env2 {

using namespace engine;
using env::BuildingSpec;
using env::Opening;
using env::Roof;
using env::Side;

namespace {

constexpr float kRoadWidth = 7, kPavement = 2;  ///< m
constexpr float kStreetEdge = kRoadWidth / 2 + kPavement;
constexpr float kEastStreetX = 20;
constexpr float kWaterStep = 8;  ///< m of river a piece of water covers
constexpr Color kWater{0.18f, 0.31f, 0.33f, 1};
constexpr Color kDeck{0.46f, 0.44f, 0.4f, 1}, kStone{0.6f, 0.57f, 0.52f, 1};

/// A building of the town: where, which way its front faces, its size and look.
struct Row {
    const char* name;
    Vec2 at;
    float yaw;  ///< 0: the front faces -z; 90: -x; -90: +x; 180: +z
    float width, depth;
    int storeys;
    Roof roof;
    bool stairs;
    Color wall;
    float storeyHeight = 3;
};
constexpr Color kPlaster{0.84f, 0.79f, 0.68f, 1}, kOchre{0.78f, 0.64f, 0.44f, 1},
    kBrick{0.62f, 0.36f, 0.28f, 1}, kGrey{0.68f, 0.67f, 0.64f, 1}, kShed{0.5f, 0.48f, 0.44f, 1};
/// The houses face the square and the streets; the warehouses face the river.
const Row kTown[kBuildings] = {
    {"Town Hall", {-118, 26}, 0, 14, 10.5f, 2, Roof::Flat, true, kGrey},
    {"House 1", {-143, 4}, -90, 10, 10.5f, 2, Roof::Pitched, true, kPlaster},
    {"House 2", {-118, -18}, 180, 10, 8, 2, Roof::Pitched, false, kOchre},
    {"House 3", {-142, -20}, -90, 8, 8, 2, Roof::Pitched, false, kBrick},
    {"House 4", {-79, 20}, 90, 8, 7, 1, Roof::Pitched, false, kPlaster},
    {"House 5", {-77, -20}, 90, 9, 10.5f, 2, Roof::Flat, true, kOchre},
    {"House 6", {-102, 100}, -90, 8, 8, 2, Roof::Pitched, false, kBrick},
    {"House 7", {-103, -100}, -90, 9, 10.5f, 2, Roof::Pitched, true, kPlaster},
    {"House 8", {32, 20}, 90, 9, 10.5f, 2, Roof::Pitched, true, kOchre},
    {"House 9", {31, 50}, 90, 8, 7, 1, Roof::Pitched, false, kPlaster},
    {"House 10", {31.5f, -72}, 90, 9, 8, 2, Roof::Flat, false, kBrick},
    {"Mill", {12, 40}, 90, 14, 10, 2, Roof::Pitched, false, kGrey},
    {"Warehouse 1", {-58, 20}, -90, 20, 12, 1, Roof::Flat, false, kShed, 5},
    {"Warehouse 2", {-58, -25}, -90, 18, 12, 1, Roof::Flat, false, kBrick, 5},
    {"Warehouse 3", {-64, -128}, -90, 20, 12, 1, Roof::Flat, false, kShed, 5},
    {"Warehouse 4", {9, -100}, -90, 16, 12, 1, Roof::Flat, false, kShed, 5},
};

/// Doors and windows that fit the row's walls: a door right of the middle of the front (the
/// stairs run along the left wall), windows beside it on every storey, one in the back and in
/// each side wall (the stair wall only above the ground storey).
std::vector<Opening> openings(const Row& r) {
    std::vector<Opening> out;
    const float edge = r.width / 2 - 1.3f;
    out.push_back({Side::Front, 1.2f, 0, true});
    if (r.width >= 14) out.push_back({Side::Front, -3.5f, 0, true});
    for (int k = 0; k < r.storeys; ++k) {
        out.push_back({Side::Front, -edge, k, false});
        if (k > 0 && r.width >= 10) out.push_back({Side::Front, 1.2f, k, false});
        if (k > 0 || r.width >= 10) out.push_back({Side::Front, edge, k, false});
        out.push_back({Side::Back, 0, k, false});
        out.push_back({Side::Right, 0, k, false});
        if (k > 0 || !r.stairs) out.push_back({Side::Left, 0, k, false});
    }
    return out;
}

void buildings(Scene& s, GameObject& held, const env::Terrain& t) {
    for (const Row& r : kTown) {
        BuildingSpec b;
        b.name = r.name;
        b.at = t.onGround(r.at.x, r.at.y);
        b.yaw = r.yaw;
        b.width = r.width;
        b.depth = r.depth;
        b.storeys = r.storeys;
        b.storeyHeight = r.storeyHeight;
        b.roof = r.roof;
        b.stairs = r.stairs;
        b.wall = r.wall;
        b.openings = openings(r);
        if (r.storeyHeight > 3) b.roofColor = {0.36f, 0.38f, 0.4f, 1};  // sheet metal
        env::buildBuilding(s, b).root->setParent(&held);
    }
}

/// A child collider of `parent` at `centre` (its local frame), on the environment layer.
void part(Scene& s, GameObject& parent, const char* name, const Vec3& centre, const Vec3& size,
          std::string_view tag) {
    GameObject& g = s.create(name, &parent);
    g.setLayer(env::kEnvironmentLayer);
    g.setTag(std::string(tag));
    g.transform().setLocalPosition(centre);
    g.addComponent<BoxCollider>().setSize(size);
    g.addComponent<NavStatic>();
}

float westBank(float z) {
    return riverX(z) - kRiverBed - kRiverBank;
}
float eastBank(float z) {
    return riverX(z) + kRiverBed + kRiverBank;
}

/// A stone bridge from the old town's edge to the east quarter's at `z`: its deck level with
/// the banks, rails along both sides and two piers standing in the river.
void bridge(Scene& s, GameObject& held, const char* name, float z) {
    const float x0 = kWestTown.x1, x1 = kEastTown.x0;
    const float length = x1 - x0, deck = 0.6f, rail = env::kRailHeight;
    GameObject& g = s.create(name, &held);
    g.setLayer(env::kEnvironmentLayer);
    g.setTag(std::string(game::tag::kStone));
    g.transform().setPosition({(x0 + x1) / 2, 0, z});
    g.addComponent<NavStatic>();
    env::BuildingMesh m(2);
    const Vec3 deckAt{0, kDeckTop - deck / 2, 0}, deckSize{length, deck, kBridgeWidth};
    m.box(deckAt, deckSize, kDeck);
    part(s, g, "Deck", deckAt, deckSize, game::tag::kStone);
    for (float side : {-1.f, 1.f}) {
        const Vec3 at{0, kDeckTop + rail / 2, side * (kBridgeWidth / 2 - 0.15f)};
        m.box(at, {length, rail, 0.3f}, kStone);
        part(s, g, side < 0 ? "Rail South" : "Rail North", at, {length, rail, 0.3f},
             game::tag::kStone);
    }
    const float mid = riverX(z) - (x0 + x1) / 2;
    for (float dx : {-kRiverBed * 0.5f, kRiverBed * 0.5f}) {
        const float h = kRiverDepth + 1;  // down into the bed
        const Vec3 at{mid + dx, kDeckTop - deck - h / 2, 0};
        m.box(at, {1.4f, h, kBridgeWidth - 1}, kStone);
        part(s, g, "Pier", at, {1.4f, h, kBridgeWidth - 1}, game::tag::kStone);
    }
    m.attach(s, g, look::Pattern::Concrete);
}

/// The water: a sheet a little above the bed along the whole course, drawn only (the bed
/// is walked). Where the bed climbs into the hills at the map's ends it runs under them.
void water(Scene& s, GameObject& held) {
    GameObject& g = s.create("River", &held);
    g.setTag(std::string(game::tag::kWater));
    env::BuildingMesh m(4);
    const float half = kEnv2Size / 2;
    const float width = 2 * (kRiverBed + kRiverBank * 0.45f);
    for (float z = -half; z < half; z += kWaterStep) {
        const Vec2 a{riverX(z), z}, b{riverX(z + kWaterStep), z + kWaterStep};
        const Vec2 mid = (a + b) * 0.5f;
        const float yaw = std::atan2(b.x - a.x, b.y - a.y) * mathf::kRad2Deg;
        m.box({mid.x, kWaterLevel - 0.05f, mid.y}, {width, 0.1f, kWaterStep + 1.5f}, kWater,
              Quat::euler(0, yaw, 0));
    }
    m.attach(s, g, look::Pattern::Sand).material().color = {0.85f, 0.95f, 1, 1};
}

void street(Scene& s, GameObject& parent, const std::string& name, const env::Terrain& t, Vec2 from,
            Vec2 to, float pavement = kPavement) {
    env::road(s, name, t.onGround(from.x, from.y), t.onGround(to.x, to.y), kRoadWidth, pavement)
        .setParent(&parent);
}

/// A paved square: a thin slab the walking mesh covers, its stone in the surface texture.
void square(Scene& s, GameObject& parent, const char* name, const env::Terrain& t, Vec2 at,
            float size) {
    GameObject& g = s.create(name, &parent);
    g.setLayer(env::kEnvironmentLayer);
    g.setTag(std::string(game::tag::kStone));
    g.transform().setPosition(t.onGround(at.x, at.y));
    g.addComponent<NavStatic>();
    env::BuildingMesh m(3);
    const Vec3 c{0, env::kRoadThickness / 2, 0}, sz{size, env::kRoadThickness, size};
    m.box(c, sz, {0.7f, 0.66f, 0.6f, 1});
    auto& box = g.addComponent<BoxCollider>();
    box.setCenter(c);
    box.setSize(sz);
    m.attach(s, g, look::Pattern::Brick);
}

void streets(Scene& s, GameObject& env, const env::Terrain& t) {
    GameObject& g = s.create("Streets", &env);
    const float hx = kHighStreetX;
    street(s, g, "High Street", t, {hx, kWestTown.z0 + 10}, {hx, kWestTown.z1 - 10});
    // The cross streets stop at the high street's kerb, so that no two strips overlap.
    street(s, g, "Market Lane", t, {kWestTown.x0 + 4, kSouthBridgeZ},
           {hx - kStreetEdge, kSouthBridgeZ});
    street(s, g, "South Bridge Road", t, {hx + kStreetEdge, kSouthBridgeZ},
           {kWestTown.x1, kSouthBridgeZ});
    street(s, g, "North Bridge Road", t, {hx + kStreetEdge, kNorthBridgeZ},
           {kWestTown.x1, kNorthBridgeZ});
    street(s, g, "East Street", t, {kEastStreetX, kEastTown.z0 + 6},
           {kEastStreetX, kEastTown.z1 - 6});
    for (const auto& [name, z] : {std::pair{"South Bridge East", kSouthBridgeZ},
                                  std::pair{"North Bridge East", kNorthBridgeZ}})
        street(s, g, name, t, {kEastTown.x0, z}, {kEastStreetX - kStreetEdge, z}, 0);
    square(s, g, "Market Square", t, kMarketSquare, kMarketSize);
    square(s, g, "East Yard", t, kEastSquare, 20);
}

/// The embankment: low walls along the west bank between the bridges' roads, and garden walls.
void walls(Scene& s, GameObject& parent, const env::Terrain& t) {
    const float x = kWestTown.x1 - 1.5f, gap = kBridgeWidth / 2 + 2;
    const float spans[][2] = {{kWestTown.z0 + 12, kSouthBridgeZ - gap},
                              {kSouthBridgeZ + gap, kNorthBridgeZ - gap},
                              {kNorthBridgeZ + gap, kWestTown.z1 - 12}};
    int i = 0;
    for (const auto& span : spans) {
        const float mid = (span[0] + span[1]) / 2;
        env::lowWall(s, "Embankment " + std::to_string(++i), t.onGround(x, mid), 90,
                     span[1] - span[0], 0.9f)
            .setParent(&parent);
    }
    env::lowWall(s, "Garden Wall 1", t.onGround(-150, 40), 0, 18).setParent(&parent);
    env::lowWall(s, "Garden Wall 2", t.onGround(48, 34), 90, 14).setParent(&parent);
    env::fence(s, "Fence Mill", t.onGround(4, 52), t.onGround(4, 70)).setParent(&parent);
    env::fence(s, "Fence East", t.onGround(60, 22), t.onGround(60, 44)).setParent(&parent);
}

/// Cover in the places the fights are: the market square, the east yard, the warehouses
/// and the north end of the high street.
void cover(Scene& s, GameObject& parent, const env::Terrain& t) {
    const auto put = [&](GameObject& g) { g.setParent(&parent); };
    const Vec2 m = kMarketSquare;
    put(env::sandbagWall(s, "Sandbags Market North", t.onGround(m.x - 2, m.y + 9, 0.04f), 0, 4.8f));
    put(env::sandbagWall(s, "Sandbags Market East", t.onGround(m.x + 9, m.y + 1, 0.04f), 90, 3.6f,
                         3));
    put(env::coverCrate(s, "Market Crate 1", t.onGround(m.x - 8, m.y - 6, 0.04f), 8));
    put(env::coverCrate(s, "Market Crate 2", t.onGround(m.x - 6.8f, m.y - 6.3f, 0.04f), -10, 1,
                        0.95f));
    put(env::coverCrate(s, "Market Crate 3", t.onGround(m.x - 7.4f, m.y - 6.1f, 1.04f), 25, 0.8f,
                        1.05f));
    put(env::coverBarrel(s, "Market Barrel 1", t.onGround(m.x + 7, m.y - 8, 0.04f),
                         {0.25f, 0.33f, 0.2f, 1}));
    put(env::coverBarrel(s, "Market Barrel 2", t.onGround(m.x + 7.7f, m.y - 7.5f, 0.04f),
                         {0.55f, 0.18f, 0.12f, 1}));
    const Vec2 e = kEastSquare;
    put(env::sandbagWall(s, "Sandbags Yard", t.onGround(e.x - 9, e.y - 1.5f, 0.04f), 15, 4.2f));
    put(env::lowWall(s, "Yard Wall", t.onGround(e.x - 4, e.y - 14), 0, 8));
    put(env::coverCrate(s, "Yard Crate 1", t.onGround(e.x + 5, e.y - 6, 0.04f), 15, 1.2f));
    put(env::coverBarrel(s, "Yard Barrel", t.onGround(e.x + 6, e.y + 6, 0.04f),
                         {0.3f, 0.36f, 0.42f, 1}));
    put(env::sandbagWall(s, "Sandbags Dock", t.onGround(-52, -110), 90, 4.8f));
    put(env::coverCrate(s, "Dock Crate 1", t.onGround(-54, -140), 0, 1.4f));
    put(env::coverCrate(s, "Dock Crate 2", t.onGround(-52.5f, -141), 12, 1.2f, 0.9f));
    put(env::coverBarrel(s, "Dock Barrel", t.onGround(-51, -118), {0.55f, 0.18f, 0.12f, 1}));
    const float hx = kHighStreetX;
    put(env::sandbagWall(s, "Sandbags High Street", t.onGround(hx, 58, 0.04f), 0, 6));
    put(env::wreck(s, "Wreck North", t.onGround(hx + 1.5f, 84, 0.04f), 20,
                   {0.3f, 0.22f, 0.18f, 1}));
    put(env::wreck(s, "Wreck Lane", t.onGround(hx - 14, 92), -70, {0.24f, 0.25f, 0.22f, 1}));
    put(env::sandbagWall(s, "Sandbags Knoll", t.onGround(kKnoll.x + 2.2f, kKnoll.y + 1.8f), 50, 3));
}

/// Trees along the banks, in the gardens and on the hills round the town.
void trees(Scene& s, GameObject& parent, const env::Terrain& t) {
    const Vec2 at[] = {{-38, -150},  {-37, -95},  {-36, -30}, {-36, 30},  {-38, 120},  {-2, -150},
                       {-3, -20},    {-1, 100},   {-3, 160},  {-164, 44}, {-165, -80}, {-150, -130},
                       {-160, 140},  {-132, 120}, {-60, 150}, {-185, 0},  {-190, 90},  {-188, -150},
                       {50, 90},     {55, -110},  {45, 120},  {60, -60},  {-70, 60},   {-128, -50},
                       {-112, -160}, {-125, -135}};
    // Each on a spot of its own: the renderer culling measures from an entry's parent.
    int i = 0;
    for (const Vec2& p : at) {
        const Vec3 base = t.onGround(p.x, p.y);
        GameObject& spot = s.create(kTreeSpot + std::to_string(i), &parent);
        spot.transform().setPosition(base);
        env::tree(s, "Tree " + std::to_string(i), base, 6 + float(i % 4), i).setParent(&spot);
        ++i;
    }
}

}  // namespace

float riverX(float z) {
    if (z <= kRiver.front().y) return kRiver.front().x;
    for (size_t i = 1; i < kRiver.size(); ++i)
        if (z <= kRiver[i].y) {
            const Vec2 a = kRiver[i - 1], b = kRiver[i];
            return a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y);
        }
    return kRiver.back().x;
}

void shapeTown(env::TerrainShape& shape) {
    shape.troughs.push_back({.course = {kRiver.begin(), kRiver.end()},
                             .depth = kRiverDepth,
                             .bed = kRiverBed,
                             .bank = kRiverBank});
    using Pad = env::TerrainPad;
    for (const Area& a : {kWestTown, kEastTown})
        shape.pads.push_back({.shape = Pad::Shape::Rectangle,
                              .centre = {(a.x0 + a.x1) / 2, (a.z0 + a.z1) / 2},
                              .size = {(a.x1 - a.x0) / 2, (a.z1 - a.z0) / 2},
                              .height = shape.base,
                              .blend = kTownBlend});
    // The abutments: level ground from the towns' edges to the top of each bank.
    for (float z : {kSouthBridgeZ, kNorthBridgeZ}) {
        const float w0 = kWestTown.x1 - 1, w1 = westBank(z) - 2;
        const float e0 = eastBank(z) + 2, e1 = kEastTown.x0 + 1;
        for (const auto& [x0, x1] : {std::pair{w0, w1}, std::pair{e0, e1}})
            shape.pads.push_back({.shape = Pad::Shape::Rectangle,
                                  .centre = {(x0 + x1) / 2, z},
                                  .size = {std::max((x1 - x0) / 2, 0.5f), kBridgeWidth / 2 + 2},
                                  .height = shape.base,
                                  .blend = 2});
    }
    shape.pads.push_back({.centre = kKnoll,
                          .size = {kKnollRadius, kKnollRadius},
                          .height = shape.base + kKnollHeight,
                          .blend = 12});
}

void buildTown(Scene& s, GameObject& env, const env::Terrain& terrain) {
    GameObject* held = env.findChild(kStatic);
    if (!held) held = &s.create(kStatic, &env);
    water(s, *held);
    bridge(s, *held, "South Bridge", kSouthBridgeZ);
    bridge(s, *held, "North Bridge", kNorthBridgeZ);
    buildings(s, *held, terrain);
    streets(s, env, terrain);
    GameObject& props = s.create(kProps, &env);
    walls(s, props, terrain);
    cover(s, props, terrain);
    trees(s, props, terrain);
}

}  // namespace content::world::env2
