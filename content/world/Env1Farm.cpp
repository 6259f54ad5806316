/*
 * Builds the walled farm and the road to it from kFarm and the road constants, with heights read
 * from the terrain. Roads, yard wall and buildings hang under statics; the loose cover goes into a
 * group beside it, which addPropCulling later looks up by name. Mission 14 places its guards, boss
 * and reinforcements by offsets from the same kFarm, so cover and soldiers have to be moved
 * together.
 */
#include <string>

#include "content/env/Building.h"
#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content::world::env1 {

using namespace engine;
using env::Side;

namespace {

constexpr float kYardWallHeight = 2.2f;  ///< m: over a man's head, the guards fight from the gate

void roads(Scene& s, GameObject& statics, const env::Terrain& t) {
    const float gateX = kFarm.x - kFarmWallHalf.x;
    // Starts at the street's south edge, z 441.5, rather than at kFarmRoadNorth, and ends at z
    // 187, the lane's far edge, so that the corner where the two meet is filled.
    env::road(s, "Farm Road", t.onGround(kFarmRoadX, kStreetZ - kStreetWidth / 2),
              t.onGround(kFarmRoadX, kFarmRoadSouth - kFarmRoadWidth / 2), kFarmRoadWidth)
        .setParent(&statics);
    // Starts at the road's east edge, x 693, so the two strips do not overlap, and ends 4 m inside
    // the gate.
    env::road(s, "Farm Lane", t.onGround(kFarmRoadX + kFarmRoadWidth / 2, kFarmRoadSouth),
              t.onGround(gateX + 4, kFarmRoadSouth), kFarmRoadWidth)
        .setParent(&statics);
}

/// The yard wall, its gate in the west side on the lane.
void yardWall(Scene& s, GameObject& statics, const env::Terrain& t) {
    const Vec2 h = kFarmWallHalf, c = kFarm;
    const auto wall = [&](const char* name, Vec2 mid, float yaw, float length) {
        env::lowWall(s, name, t.onGround(mid.x, mid.y), yaw, length, kYardWallHeight)
            .setParent(&statics);
    };
    wall("Farm Wall North", {c.x, c.y + h.y}, 0, 2 * h.x);
    wall("Farm Wall South", {c.x, c.y - h.y}, 0, 2 * h.x);
    wall("Farm Wall East", {c.x + h.x, c.y}, 90, 2 * h.y);
    // The west side either side of the gate, which the lane meets at the farm's middle.
    const float part = h.y - kFarmGateWidth / 2;
    // Each part is 26 - 3 = 23 m long; this one is centred on z 204.5 and spans 193 to 216, where
    // it meets the north wall. This relies on kFarmRoadSouth equalling kFarm.y, both 190: changing
    // just one would pull the parts off the wall's corners.
    wall("Farm Wall West North", {c.x - h.x, kFarmRoadSouth + kFarmGateWidth / 2 + part / 2}, 90,
         part);
    wall("Farm Wall West South", {c.x - h.x, kFarmRoadSouth - kFarmGateWidth / 2 - part / 2}, 90,
         part);
}

void buildings(Scene& s, GameObject& statics, const env::Terrain& t) {
    env::BuildingSpec hall;
    hall.name = "Farm Hall";
    hall.at = t.onGround(kFarm.x + 17, kFarm.y + 8);
    // The quarter turn lays the 14 m width along z. The boss stands 10 m west of hall.at and the
    // called soldiers come from x 800 and 802 behind it, so those spots depend on where the hall
    // is.
    hall.yaw = 90;  // its front to the gate
    hall.width = 14;
    hall.depth = 10;
    hall.storeys = 2;
    hall.stairs = true;
    hall.roof = env::Roof::Flat;
    hall.wall = {0.74f, 0.64f, 0.52f, 1};
    hall.openings = {{Side::Front, 1.5f, 0, true},  {Side::Front, -4, 0, false},
                     {Side::Front, 4.5f, 0, false}, {Side::Front, -4, 1, false},
                     {Side::Front, 3, 1, false},    {Side::Back, 0, 1, false},
                     {Side::Left, 0, 1, false},     {Side::Right, 0, 0, false}};
    env::buildBuilding(s, hall).root->setParent(&statics);

    env::BuildingSpec barn;
    barn.name = "Barn";
    barn.at = t.onGround(kFarm.x - 2, kFarm.y - 17);
    barn.yaw = 180;  // its front to the yard
    barn.width = 14;
    barn.depth = 8;
    barn.storeyHeight = 4.5f;
    barn.roof = env::Roof::Pitched;
    barn.wall = {0.5f, 0.3f, 0.22f, 1};
    barn.roofColor = {0.35f, 0.33f, 0.3f, 1};
    barn.wallTag = "Wood";
    barn.openings = {
        {Side::Front, 0, 0, true}, {Side::Left, 0, 0, false}, {Side::Right, 0, 0, false}};
    env::buildBuilding(s, barn).root->setParent(&statics);
}

/// What the guards fight from: sandbags inside the gate, crates and barrels in the yard, a
/// truck burnt out in the yard's corner.
void yardCover(Scene& s, GameObject& statics, const env::Terrain& t) {
    // Created under the parent of statics, because the culling leaves what is under statics alone.
    GameObject& props = s.create(kFarmProps, statics.parent());
    // Set before a prop is attached, since moving the group afterwards would carry its props
    // along.
    props.transform().setPosition(t.onGround(kFarm.x, kFarm.y));
    const float gateX = kFarm.x - kFarmWallHalf.x;
    const auto at = [&](float dx, float dz) { return t.onGround(kFarm.x + dx, kFarm.y + dz); };
    // The two gate guards stand 1 m further in than this pair of walls, facing west over them to
    // the gate.
    env::sandbagWall(s, "Sandbags Gate North", t.onGround(gateX + 6, kFarm.y + 6), 90, 3.6f)
        .setParent(&props);
    env::sandbagWall(s, "Sandbags Gate South", t.onGround(gateX + 6, kFarm.y - 6), 90, 3.6f)
        .setParent(&props);
    // The boss stands 1 m east of this wall, which puts it between him and the gate.
    env::sandbagWall(s, "Sandbags Hall", at(6, 8), 90, 4.2f).setParent(&props);
    // Props hang directly under the group, as addPropCulling gathers children one level deep.
    env::coverCrate(s, "Crate Yard 1", at(-8, 14), 12).setParent(&props);
    env::coverCrate(s, "Crate Yard 2", at(-6.8f, 14.4f), -5, 1, 0.9f).setParent(&props);
    env::coverCrate(s, "Crate Yard 3", at(0, -6), 30, 1.2f).setParent(&props);
    env::coverBarrel(s, "Barrel Yard 1", at(4, 20), {0.25f, 0.33f, 0.2f, 1}).setParent(&props);
    env::coverBarrel(s, "Barrel Yard 2", at(4.7f, 20.3f), {0.55f, 0.18f, 0.12f, 1})
        .setParent(&props);
    env::lowWall(s, "Yard Wall Low", at(-4, 2), 0, 5).setParent(&props);
    env::wreck(s, "Wreck Yard", at(24, -18), 40, {0.28f, 0.24f, 0.2f, 1}).setParent(&props);
}

}  // namespace

void buildFarm(Scene& s, GameObject& statics, const env::Terrain& t) {
    roads(s, statics, t);
    yardWall(s, statics, t);
    buildings(s, statics, t);
    yardCover(s, statics, t);
}

}  // namespace content::world::env1
