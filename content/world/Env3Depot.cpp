/*
 * Lays out a walled depot from fixed plan positions, reading the height of each piece from the
 * terrain so that it rests on the ground. The work has two stages: shapeGround adds a flat pad to
 * the terrain's shape, and once the terrain is built from it, addGround places walls, buildings,
 * roads, cover and trees on the result. What it builds hangs under two group objects, one for the
 * fixed parts and one for loose cover. Two further functions give the places for mission devices,
 * worked out from the same constants as the office and the fuel store, so a device follows its
 * building when that is moved or resized.
 */
#include "content/world/Env3Depot.h"

#include <string>
#include <tuple>

#include "content/env/Building.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "engine/core/Scene.h"

namespace content::world::env3depot {

namespace {

using namespace engine;
using env::BuildingSpec;
using env::Opening;
using env::Side;

// The pad: flat a few metres outside the wall, easing back to the map's ground within the
// area (x -190 to -60).
constexpr float kPadWest = -182, kPadEast = -72;  ///< m, its flat part
// The easing lies outside the flat part: 8 m west of -182 ends at x = -190, exactly the area's
// limit, and 8 m east of -72 ends at -64. A wider blend would reach past the west limit.
constexpr float kPadBlend = 8;                    ///< m
constexpr Color kDepotWall{0.66f, 0.64f, 0.58f, 1};
constexpr Color kShedWall{0.5f, 0.52f, 0.46f, 1};
constexpr Color kWarehouseWall{0.6f, 0.58f, 0.5f, 1};
constexpr Color kIronRoof{0.38f, 0.4f, 0.38f, 1};
constexpr Color kOliveDrum{0.25f, 0.33f, 0.2f, 1}, kRedDrum{0.55f, 0.18f, 0.12f, 1};

// What the builders below share: the scene, the ground they stand things on and the two parent
// groups. It owns none of them and lives only as long as addGround runs.
struct Ground {
    Scene& s;
    const env::Terrain& terrain;
    GameObject* statics;
    GameObject* props;

    Vec3 at(float x, float z) const { return terrain.onGround(x, z); }
    // A plan position: the Vec2's y is world z, not height.
    Vec3 at(const Vec2& p) const { return at(p.x, p.y); }
    // Hands the same object back, as prop does, so a freshly built piece can be filed under its
    // group in one expression.
    GameObject& keep(GameObject& g) const {
        g.setParent(statics);
        return g;
    }
    GameObject& prop(GameObject& g) const {
        g.setParent(props);
        return g;
    }
};

/// The wall round the yard, broken by the south and east gates, a post either side of each.
void perimeter(const Ground& g) {
    // The extra 0.5 m carries the north wall 0.25 m past each corner, over the ends of the side
    // walls: 100.5 m for a yard 100 m wide.
    const float midX = (kDepotWest + kDepotEast) / 2, lenX = kDepotEast - kDepotWest + 0.5f;
    // The east wall is two equal legs either side of z = 0: 70 - 5 = 65 m each, with middles at 5
    // + 32.5 = 37.5.
    const float leg = kDepotHalfZ - kGateHalf, legMid = kGateHalf + leg / 2;
    const float westEnd = kSouthGateX - kGateHalf, eastEnd = kSouthGateX + kGateHalf;
    // The south gate is off centre, so its two runs differ: 53.25 m west of x = -127 and 37.25 m
    // east of x = -117. Each has 0.25 m for its outer corner only; the gate end stays exact.
    const float westLen = westEnd - kDepotWest + 0.25f, eastLen = kDepotEast - eastEnd + 0.25f;
    // Half of a post's 0.8 m length, so that its inner end is flush with the gate's edge and the
    // opening keeps its full 10 m.
    const float post = kGateHalf + 0.4f;
    struct Run {
        const char* name;
        Vec2 at;
        float yaw, length;
    };
    const Run runs[] = {{"Depot Wall North", {midX, kDepotHalfZ}, 0, lenX},
                        {"Depot Wall South W", {westEnd - westLen / 2, -kDepotHalfZ}, 0, westLen},
                        {"Depot Wall South E", {eastEnd + eastLen / 2, -kDepotHalfZ}, 0, eastLen},
                        {"Depot Wall West", {kDepotWest, 0}, 90, 2 * kDepotHalfZ},
                        {"Depot Wall East N", {kDepotEast, legMid}, 90, leg},
                        {"Depot Wall East S", {kDepotEast, -legMid}, 90, leg},
                        {"Gate Post N", {kDepotEast, post}, 90, 0.8f},
                        {"Gate Post S", {kDepotEast, -post}, 90, 0.8f},
                        {"South Gate Post W", {kSouthGateX - post, -kDepotHalfZ}, 0, 0.8f},
                        {"South Gate Post E", {kSouthGateX + post, -kDepotHalfZ}, 0, 0.8f}};
    for (const Run& r : runs) {
        // Length tells posts from walls, so a wall run shorter than 1 m would be raised to post
        // height, 4 m. The flag hides the offset of the same name above.
        const bool post = r.length < 1;
        g.keep(env::lowWall(g.s, r.name, g.at(r.at), r.yaw, r.length,
                            post ? kDepotWallHeight + 0.8f : kDepotWallHeight));
    }
}

// The common start for the depot's buildings: a low hut with a front door and one side opening.
// Callers change the fields that differ before building; assigning openings replaces this list, it
// does not add to it.
BuildingSpec shed(const std::string& name, const Vec3& at, float yaw, float width, float depth) {
    BuildingSpec b;
    b.name = name;
    b.at = at;
    b.yaw = yaw;
    b.width = width;
    b.depth = depth;
    b.storeyHeight = 3.2f;
    b.wall = kShedWall;
    b.roofColor = kIronRoof;
    b.openings = {{Side::Front, 0, 0, true}, {Side::Left, 0, 0, false}};
    return b;
}

void buildings(const Ground& g) {
    const auto add = [&](const BuildingSpec& b) { g.keep(*env::buildBuilding(g.s, b).root); };
    // The warehouses face the yard across its middle; two doors each.
    for (const auto& [name, centre, yaw] :
         {std::tuple{"Warehouse A", Vec2{-150, 42}, 0.0f}, {"Warehouse B", kWarehouseB, 180.0f}}) {
        // At yaw 0 a front faces -z, so A at z = 42 and B, turned by 180, at z = -42 look at each
        // other, their fronts at z = 34 and -34.
        BuildingSpec w = shed(name, g.at(centre), yaw, 26, 16);
        w.storeyHeight = 6;
        w.wall = kWarehouseWall;
        w.roof = env::Roof::Pitched;
        // The door at offset 0 is in line with the spur road at x = -150; for Warehouse B it is
        // also where mission 6's third point stands.
        w.openings = {{Side::Front, -6, 0, true}, {Side::Front, 0, 0, true},
                      {Side::Front, 6, 0, false}, {Side::Front, -10, 0, false},
                      {Side::Back, -6, 0, false}, {Side::Back, 6, 0, false},
                      {Side::Left, 0, 0, false},  {Side::Right, 0, 0, false}};
        add(w);
    }
    // The office with the terminal against its back wall, the door straight before it.
    BuildingSpec office = shed("Depot Office", g.at(kOffice), 0, kOfficeWidth, kOfficeDepth);
    office.wall = {0.78f, 0.74f, 0.64f, 1};
    office.roofColor = {0.3f, 0.32f, 0.3f, 1};
    office.openings = {{Side::Front, 0, 0, true},
                       {Side::Front, -3, 0, false},
                       {Side::Front, 3, 0, false},
                       {Side::Left, 0, 0, false},
                       {Side::Right, 0, 0, false}};
    add(office);
    BuildingSpec fuel = shed("Fuel Store", g.at(kFuelStore), 0, kFuelWidth, kFuelDepth);
    fuel.wall = {0.56f, 0.5f, 0.42f, 1};
    // The front door is the only opening, which leaves the side walls whole: plantSiteAt puts the
    // charge on the middle of the east one.
    fuel.openings = {{Side::Front, 0, 0, true}};
    add(fuel);
    // The two posts stand 14 m either side of the main road and are turned so that both doors face
    // it.
    add(shed("Guard Post N", g.at(-88, 14), 0, 4, 4));
    add(shed("Guard Post S", g.at(-88, -14), 180, 4, 4));
    add(shed("Shed 1", g.at(-98, -50), 180, 6, 5));
    add(shed("Shed 2", g.at(-110, -50), 180, 6, 5));
}

/// Crates in twos and threes, a top one where the stack is wide enough.
void crateStack(const Ground& g, const std::string& name, const Vec2& at, float yaw) {
    const Quat turn = Quat::euler(0, yaw, 0);
    // The row's step in world space, 1.1 m long whatever the yaw: a yaw of 0 runs the row along x,
    // one of 90 along z.
    const Vec3 along = turn * Vec3{1.1f, 0, 0};
    // Three crates centred on the given point, at steps -1, 0 and 1, each turned 7 degrees from
    // its neighbour so that the row looks less regular.
    for (int i = 0; i < 3; ++i)
        g.prop(env::coverCrate(g.s, name + " " + std::to_string(i),
                               g.at(at.x + along.x * float(i - 1), at.y + along.z * float(i - 1)),
                               yaw + float(i * 7 - 7), 1, 0.95f + 0.05f * float(i)));
    // Half a step along and 1 m up: the top crate straddles the middle crate and the last one.
    g.prop(env::coverCrate(g.s, name + " Top", g.at(at) + Vec3{along.x * 0.5f, 1, along.z * 0.5f},
                           yaw + 12, 0.9f));
}

void drums(const Ground& g, const std::string& name, const Vec2& at, int count) {
    // Rows of three, 0.7 m apart: six drums make two full rows, four make one row and a single
    // drum behind it. Every fourth drum is red, so a group of three has none.
    for (int i = 0; i < count; ++i) {
        const Vec2 p = at + Vec2{0.7f * float(i % 3), 0.7f * float(i / 3)};
        g.prop(env::coverBarrel(g.s, name + " " + std::to_string(i), g.at(p),
                                i % 4 == 3 ? kRedDrum : kOliveDrum));
    }
}

void cover(const Ground& g) {
    // The gates: sandbags either side of the ways in.
    for (float side : {-1.0f, 1.0f})
        g.prop(env::sandbagWall(g.s, side < 0 ? "Sandbags South Gate W" : "Sandbags South Gate E",
                                g.at(kSouthGateX + side * 9, -kDepotHalfZ + 8), 0, 4.2f));
    // These stand 13 m inside the east gate, centred 8 m either side of z = 0, leaving the 7 m
    // main road open between them.
    g.prop(env::sandbagWall(g.s, "Sandbags Gate N", g.at(-93, 8), 90, 4.2f));
    g.prop(env::sandbagWall(g.s, "Sandbags Gate S", g.at(-93, -8), 90, 4.2f));
    // The ammunition dump: stacks round an open middle, sandbags across two sides.
    const Vec2 d = kAmmoDump;
    crateStack(g, "Dump Crates NE", d + Vec2{6, 6}, 0);
    crateStack(g, "Dump Crates NW", d + Vec2{-6, 6}, 0);
    crateStack(g, "Dump Crates SE", d + Vec2{6, -6}, 90);
    crateStack(g, "Dump Crates SW", d + Vec2{-6, -6}, 90);
    g.prop(env::sandbagWall(g.s, "Sandbags Dump N", g.at(d + Vec2{0, 10}), 0, 4.8f));
    g.prop(env::sandbagWall(g.s, "Sandbags Dump S", g.at(d + Vec2{0, -10}), 0, 4.8f));
    // Along the ways: the office, the warehouses' fronts, the fuel store's drums.
    crateStack(g, "Office Crates", kOfficeDoor + Vec2{-7, -3}, 20);
    crateStack(g, "Warehouse A Crates", {-138, 29}, -10);
    crateStack(g, "Warehouse B Crates", {-162, -28}, 15);
    crateStack(g, "Gate Crates", {-96, -22}, 30);
    g.prop(env::lowWall(g.s, "Yard Wall", g.at(-140, 12), 90, 7));
    g.prop(env::sandbagWall(g.s, "Sandbags Fuel", g.at(kFuelStore + Vec2{9, -8}), 90, 3.6f, 3));
    drums(g, "Fuel Drums", kFuelStore + Vec2{6.5f, 6}, 6);
    drums(g, "Fuel Drums S", kFuelStore + Vec2{6, -9}, 4);
    drums(g, "Shed Drums", {-104, -44}, 3);
}

/// The way in from the gate through the yard, and spurs to the office and the warehouses.
void roads(const Ground& g) {
    // Side roads start or end at the main road's edge, 3.5 m from its middle, so that the strips
    // meet without lying over one another.
    const float edge = kMainRoadWidth / 2;
    struct Strip {
        const char* name;
        Vec2 from, to;
        float width;
    };
    const Strip strips[] = {
        {"Depot Road", {kDepotEast + 10, 0}, {kDepotWest + 12, 0}, kMainRoadWidth},
        {"Gate Road",
         {kSouthGateX, -kDepotHalfZ - kPadBeyond},
         {kSouthGateX, -edge},
         kMainRoadWidth},
        {"Office Road", {kOffice.x, edge}, {kOffice.x, kOfficeDoor.y + 1.4f}, kSpurWidth},
        {"Warehouse A Road", {-150, edge}, {-150, 33}, kSpurWidth},
        {"Warehouse B Road", {kWarehouseBDoor.x, -edge}, {kWarehouseBDoor.x, -33}, kSpurWidth},
    };
    for (const Strip& r : strips)
        g.keep(env::road(g.s, r.name, g.at(r.from), g.at(r.to), r.width));
}

/// A few trees outside the wall, where the depot meets the open ground.
void trees(const Ground& g) {
    const Vec2 at[] = {{-186, -60}, {-186, 20}, {-184, 64}, {-150, 80},
                       {-100, 82},  {-96, -84}, {-168, -82}};
    // The index varies the trees in a repeatable way: heights go 6, 7.5 and 9 m, then start again.
    for (size_t i = 0; i < std::size(at); ++i)
        g.keep(env::tree(g.s, "Depot Tree " + std::to_string(i), g.at(at[i]),
                         6 + float(i % 3) * 1.5f, int(i) + 20));
}

}  // namespace

void shapeGround(env::TerrainShape& shape) {
    // Must run before the terrain is built, and after the shape's base height is set, since the
    // pad copies it.
    env::TerrainPad pad;
    pad.shape = env::TerrainPad::Shape::Rectangle;
    pad.centre = {(kPadWest + kPadEast) / 2, 0};
    // Half sizes, not full ones: 55 m by 86 m about the centre. The flat part thus reaches z = -86
    // and takes in the mission starts at z = -82.
    pad.size = {(kPadEast - kPadWest) / 2, kDepotHalfZ + kPadBeyond};
    pad.height = shape.base;
    pad.blend = kPadBlend;
    shape.pads.push_back(pad);
}

// Writes only entries 5 and 8; the others stay as the caller left them.
void placeStarts(std::array<Place, 20>& starts) {
    starts[kStartMission6] = kStart6;
    starts[kStartMission9] = kStart9;
}

// The missions look the two groups up by path under the environment object and take their direct
// children, so the names and the nesting must stay. The builders read only the terrain, not each
// other's pieces, so their order is free.
void addGround(Scene& s, GameObject& env, const env::Terrain& terrain) {
    GameObject& depot = s.create(kDepotObject, &env);
    Ground g{s, terrain, &s.create(kDepotStatic, &depot), &s.create(kDepotProps, &depot)};
    perimeter(g);
    buildings(g);
    roads(g);
    cover(g);
    trees(g);
}

Vec3 terminalAt(const env::Terrain& terrain) {
    // The walls stand inside the footprint: the back wall's inner face, the terminal before it.
    const float backWall = kOffice.y + kOfficeDepth / 2 - env::kWallThickness;
    // Taking +z as the back holds only while the office is built at yaw 0. The 0.17 m keeps the
    // terminal just clear of the wall's inner face.
    return terrain.onGround(kOffice.x, backWall - 0.17f, kTerminalHeight);
}

// Like terminalAt, this relies on a yaw of 0, with the store's width along x: the wall is at -166
// + 4 = -162 and the site 0.11 m outside it, at x = -161.89.
Vec3 plantSiteAt(const env::Terrain& terrain) {
    const float eastWall = kFuelStore.x + kFuelWidth / 2;  // the wall's outer face
    return terrain.onGround(eastWall + 0.11f, kFuelStore.y, kPlantHeight);
}

}  // namespace content::world::env3depot
