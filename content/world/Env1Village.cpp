/*
 * Shapes the map's ground and builds the village on it: a street running along x, houses on both
 * sides, a walled church and cover for the fight. The terrain shape comes first, because the
 * builders ask the finished terrain for the height under each piece and place it there once. The
 * street, houses and church go under the statics object, while the cover hangs from an object of
 * its own beside it. The layout counts on the village pad being flat, since a piece takes its
 * height from a single point.
 */
#include <string>

#include "content/env/Building.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "content/world/Env1.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content::world::env1 {

using namespace engine;
using env::Opening;
using env::Side;

namespace {

constexpr float kFrontLine = kStreetWidth / 2 + kPavement + 1.5f;  ///< m, street middle to fronts

/// A house on the north (its front to -z) or south side of the street at `x`.
env::BuildingSpec house(const env::Terrain& t, const std::string& name, bool north, float x,
                        float width, float depth) {
    env::BuildingSpec b;
    b.name = name;
    b.width = width;
    b.depth = depth;
    b.yaw = north ? 0 : 180;
    // A building is placed by its centre, so half the depth is added to keep the fronts in one
    // line. A house 8 m deep has its centre kFrontLine + 4 from the street's middle, one 10.5 m
    // deep kFrontLine + 5.25, and both fronts stand at kFrontLine.
    const float z = kStreetZ + (north ? 1.f : -1.f) * (kFrontLine + depth / 2);
    b.at = t.onGround(x, z);
    return b;
}

// One house of the street; x is the middle of its front, and depth runs away from the street.
// Nothing checks for overlaps, so neighbours on one side need an x distance above half the sum of
// their widths: House 6 and House 7 are 11 m apart and take up 4 + 4.5 m, which leaves a gap of
// 2.5 m.
struct HouseRow {
    const char* name;
    bool north;
    float x, width, depth;
    int storeys;
    env::Roof roof;
    Color wall;
};

// Plaster, stone and brick fronts; the two-storey houses have stairs and upper windows.
constexpr HouseRow kHouses[] = {
    {"House 1", true, 660, 9, 8, 1, env::Roof::Pitched, {0.84f, 0.79f, 0.68f, 1}},
    {"House 2", true, 678, 8, 10.5f, 2, env::Roof::Pitched, {0.72f, 0.62f, 0.5f, 1}},
    {"House 3", true, 699, 10, 10.5f, 2, env::Roof::Flat, {0.78f, 0.74f, 0.66f, 1}},
    {"House 4", true, 722, 8, 7, 1, env::Roof::Pitched, {0.66f, 0.52f, 0.42f, 1}},
    {"House 5", true, 765, 9, 10.5f, 2, env::Roof::Pitched, {0.86f, 0.82f, 0.74f, 1}},
    {"House 6", false, 664, 8, 7, 1, env::Roof::Pitched, {0.7f, 0.6f, 0.48f, 1}},
    {"House 7", false, 675, 9, 10.5f, 2, env::Roof::Flat, {0.8f, 0.76f, 0.7f, 1}},
    {"House 8", false, 722, 10, 8, 1, env::Roof::Pitched, {0.76f, 0.68f, 0.56f, 1}},
    {"House 9", false, 768, 8, 10.5f, 2, env::Roof::Pitched, {0.64f, 0.55f, 0.46f, 1}},
    {"House 10", false, 790, 9, 8, 1, env::Roof::Flat, {0.82f, 0.77f, 0.66f, 1}},
};

void houses(Scene& s, GameObject& statics, const env::Terrain& t) {
    for (const HouseRow& r : kHouses) {
        env::BuildingSpec b = house(t, r.name, r.north, r.x, r.width, r.depth);
        b.storeys = r.storeys;
        b.stairs = r.storeys > 1;
        b.roof = r.roof;
        b.wall = r.wall;
        // Measured from the middle of the wall, so it grows with the house: 1.8 m at a width of 8,
        // 2.8 m at 10.
        const float side = r.width / 2 - 2.2f;  // windows either side of the door
        // Each opening gives the wall, the offset along it, the storey counted from 0, and true
        // for a door. Offsets are in the house's own frame, so on the south side, turned by 180
        // degrees, they run the other way along x.
        b.openings = {{Side::Front, 1.2f, 0, true},
                      {Side::Front, -side, 0, false},
                      {Side::Back, 0, 0, false},
                      {Side::Right, 0, 0, false}};
        // Openings on storey 1 are added only where the row has that storey.
        if (r.storeys > 1)
            b.openings.insert(b.openings.end(), {{Side::Front, -side, 1, false},
                                                 {Side::Front, side - 0.4f, 1, false},
                                                 {Side::Back, 0, 1, false},
                                                 {Side::Left, 0, 1, false}});
        env::buildBuilding(s, b).root->setParent(&statics);
    }
}

/// The church at the street's east end, its front to the square, a yard wall round it.
void church(Scene& s, GameObject& statics, const env::Terrain& t) {
    constexpr float x = 812, z = kStreetZ + 16;
    env::BuildingSpec b;
    b.name = "Church";
    b.at = t.onGround(x, z);
    b.yaw = 0;
    b.width = 11;
    b.depth = 18;
    b.storeyHeight = 6;
    b.roof = env::Roof::Pitched;
    b.wall = {0.88f, 0.86f, 0.8f, 1};
    b.roofColor = {0.36f, 0.36f, 0.4f, 1};
    b.openings = {{Side::Front, 0, 0, true},
                  {Side::Left, -4, 0, false},
                  {Side::Left, 4, 0, false},
                  {Side::Right, -4, 0, false},
                  {Side::Right, 4, 0, false}};
    env::buildBuilding(s, b).root->setParent(&statics);
    env::BuildingSpec tower;
    tower.name = "Church Tower";
    // The church reaches 9 m back from its centre and the tower 2.5 m forward from its own, so 12
    // m keeps the two footprints apart. Changing either depth means changing this offset.
    tower.at = t.onGround(x, z + 12);
    tower.width = 5;
    tower.depth = 5;
    tower.storeys = 3;
    tower.storeyHeight = 4;
    tower.wall = b.wall;
    tower.roof = env::Roof::Pitched;
    tower.roofColor = b.roofColor;
    // Storey 2 is the top one of three, its floor 2 * 4 = 8 m up, higher than one 6 m storey of
    // the church.
    tower.openings = {
        {Side::Front, 0, 2, false}, {Side::Left, 0, 2, false}, {Side::Right, 0, 2, false}};
    env::buildBuilding(s, tower).root->setParent(&statics);
    // The yard wall: three sides and the front either side of its gate.
    const float w = 10, front = z - 11, back = z + 17;
    // Takes the middle of the wall, not an end; yaw 0 runs it along x and yaw 90 along z.
    const auto wall = [&](const char* name, Vec2 a, float yaw, float length) {
        env::lowWall(s, name, t.onGround(a.x, a.y), yaw, length, 1.4f).setParent(&statics);
    };
    wall("Churchyard Wall West", {x - w, (front + back) / 2}, 90, back - front);
    wall("Churchyard Wall East", {x + w, (front + back) / 2}, 90, back - front);
    wall("Churchyard Wall North", {x, back}, 0, 2 * w);
    // The front pieces are w - 3 = 7 m long with their middles 6.5 m from x, so this one spans x -
    // 10 to x - 3 and the other x + 3 to x + 10. That leaves a gate 6 m wide before the church
    // door.
    wall("Churchyard Wall Front West", {x - w / 2 - 1.5f, front}, 0, w - 3);
    wall("Churchyard Wall Front East", {x + w / 2 + 1.5f, front}, 0, w - 3);
}

/// Cover where the street fight is: sandbags across the square, crates and barrels by the
/// fronts, a burnt car.
void streetCover(Scene& s, GameObject& statics, const env::Terrain& t) {
    // Created under the parent of the statics, so code that walks the statics' children does not
    // meet the cover.
    GameObject& props = s.create(kVillageProps, statics.parent());
    props.transform().setPosition(t.onGround(kSquare.x, kSquare.y));
    const auto at = [&](float x, float z, float lift = 0) { return t.onGround(x, z, lift); };
    // Pieces standing on the carriageway are lifted by the road's thickness, or they would sink
    // into its surface.
    const float road = env::kRoadThickness;
    env::sandbagWall(s, "Sandbags Square", at(kSquare.x - 6, kStreetZ - 1.5f, road), 90, 4.2f)
        .setParent(&props);
    env::sandbagWall(s, "Sandbags Square East", at(kSquare.x + 14, kStreetZ + 1.2f, road), 90, 3.6f)
        .setParent(&props);
    env::sandbagWall(s, "Sandbags West", at(700, kStreetZ + 1.5f, road), 90, 3.6f, 3)
        .setParent(&props);
    // One metre beyond the edge of the carriageway, on the pavement; pieces placed with it get no
    // lift.
    const float pave = kStreetWidth / 2 + 1;
    env::coverCrate(s, "Crate Street 1", at(712, kStreetZ + pave), 8).setParent(&props);
    env::coverCrate(s, "Crate Street 2", at(713.2f, kStreetZ + pave + 0.3f), -12, 1, 0.95f)
        .setParent(&props);
    env::coverCrate(s, "Crate Street 3", at(755, kStreetZ - pave), 20, 1.2f).setParent(&props);
    env::coverBarrel(s, "Barrel Street 1", at(734, kStreetZ - pave), {0.25f, 0.33f, 0.2f, 1})
        .setParent(&props);
    env::coverBarrel(s, "Barrel Street 2", at(734.7f, kStreetZ - pave - 0.5f),
                     {0.55f, 0.18f, 0.12f, 1})
        .setParent(&props);
    env::coverBarrel(s, "Barrel Street 3", at(780, kStreetZ + pave), {0.25f, 0.33f, 0.2f, 1})
        .setParent(&props);
    env::wreck(s, "Wreck Street", at(748, kStreetZ + 1.8f, road), 14, {0.3f, 0.22f, 0.18f, 1})
        .setParent(&props);
}

}  // namespace

// Returns the same values on each call, so a terrain built separately from it, as a test does, can
// be compared with the map's layout.
env::TerrainShape terrainShape() {
    env::TerrainShape shape;
    shape.size = kEnv1Size;
    shape.cell = 4;
    shape.centre = kEnv1Centre;
    shape.seed = 5;
    shape.base = kGround;
    shape.hillHeight = 16;
    shape.hillSpan = 120;
    shape.rimHeight = 26;
    shape.rimWidth = 70;
    // The valley winds from the south-east corner to the west edge, north of the sniper area.
    shape.troughs.push_back(
        {.course = {{845, 130}, {720, 252}, {580, 336}, {452, 396}}, .depth = 9, .bank = 38});
    using P = env::TerrainPad;
    // A circle's size holds its radius first and leaves the second value at 0; a rectangle's holds
    // half extents, so the farm road's pad is twice kFarmRoadWidth across. The fourth pad joins
    // that road to the farm's west wall and runs 4 m past both ends to overlap its neighbours. All
    // pads share the height kGround, so overlaps make no step.
    shape.pads = {
        {.shape = P::Shape::Circle,
         .centre = kMusterField,
         .size = {kMusterFieldRadius, 0},
         .height = kGround,
         .blend = 18},
        {.shape = P::Shape::Rectangle,
         .centre = {kFarmRoadX, (kFarmRoadNorth + kFarmRoadSouth) / 2},
         .size = {kFarmRoadWidth, (kFarmRoadNorth - kFarmRoadSouth) / 2},
         .height = kGround,
         .blend = 14},
        {.shape = P::Shape::Rectangle,
         .centre = kFarm,
         .size = kFarmPadHalf,
         .height = kGround,
         .blend = 22},
        {.shape = P::Shape::Rectangle,
         .centre = {(kFarmRoadX + kFarm.x - kFarmWallHalf.x) / 2, kFarmRoadSouth},
         .size = {(kFarm.x - kFarmWallHalf.x - kFarmRoadX) / 2 + 4, 6},
         .height = kGround,
         .blend = 14},
        {.shape = P::Shape::Circle,
         .centre = kLandingField,
         .size = {kLandingFieldRadius, 0},
         .height = kGround,
         .blend = 20},
        {.shape = P::Shape::Rectangle,
         .centre = kVillagePad,
         .size = kVillageHalf,
         .height = kGround,
         .blend = 24},
        {.shape = P::Shape::Circle,
         .centre = kTutorialPad,
         .size = {kTutorialPadRadius, 0},
         .height = kGround,
         .blend = 20},
    };
    return shape;
}

// Needs a terrain that already includes the village pad, as the heights are read here and not
// followed later.
void buildVillage(Scene& s, GameObject& statics, const env::Terrain& t) {
    env::road(s, "Village Street", t.onGround(kStreetWest, kStreetZ),
              t.onGround(kStreetEast, kStreetZ), kStreetWidth, kPavement)
        .setParent(&statics);
    houses(s, statics, t);
    church(s, statics, t);
    streetCover(s, statics, t);
}

}  // namespace content::world::env1
