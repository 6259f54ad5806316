/*
 * Puts together a village street for play: ground, a road along z at x = 0, four houses, cover,
 * trees, two friendly soldiers and the player. Building the houses also yields their stair routes
 * in world space, and these are handed on to the walkers, so the houses must come first. Routes,
 * route names and walker names are matched by index alone. Much of the layout is measured from the
 * building line, so moving that line shifts houses, crates, barrels, garden walls and fences
 * together.
 */
#include "content/env/VillageYard.h"

#include <algorithm>
#include <string>
#include <vector>

#include "content/env/Cover.h"
#include "content/env/PropsScenery.h"
#include "content/env/Road.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CommonBehavior.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content::env {

using namespace engine;

namespace {

constexpr float kRoadWidth = 6, kPavement = 2;  ///< m
constexpr float kFrontLine = 7;                 ///< m from the road's middle to a house front
constexpr float kEast = 90, kWest = -90;        ///< yaws: the fronts face the road

/// A house on the east (x > 0) or west side with its front on the building line at `z`.
BuildingSpec house(const char* name, bool east, float z, float width, float depth) {
    BuildingSpec b;
    b.name = name;
    b.width = width;
    b.depth = depth;
    b.yaw = east ? kEast : kWest;
    // The position is the house's centre, half its depth behind the building line. A depth of 7
    // puts it at x = 10.5 and one of 10.5 at 12.25, with the front at 7 either way. The west side
    // mirrors the sign.
    b.at = {(east ? 1.0f : -1.0f) * (kFrontLine + depth / 2), 0, z};
    return b;
}

// Goes through the root's transform, so a route given in house coordinates follows the house's
// place and yaw. The root must exist.
Vec3 toWorld(const BuildingParts& p, const Vec3& local) {
    return p.root->transform().transformPoint(local);
}

/// From the street through the front door at local x 1.5, up the stairs, into the room.
std::vector<Vec3> stairRoute(const BuildingParts& p, float depth) {
    // The front is at negative local z. For a depth of 10.5 it lies at -5.25, so the first point
    // is at -8.25 in the street and the second at -3.75, past the door. The 1.5 repeats the door's
    // offset in the openings of A and C; move a door and this must change with it.
    const float front = -depth / 2;
    return {toWorld(p, {1.5f, 0, front - 3}), toWorld(p, {1.5f, 0, front + 1.5f}),
            toWorld(p, p.stairFoot), toWorld(p, p.stairTop), toWorld(p, {1.5f, 3, 0})};
}

/// The houses; the routes up the stairs of A and of C.
std::vector<std::vector<Vec3>> houses(Scene& s) {
    // The spec is kept because its depth is needed again for the route at the end.
    const BuildingSpec aSpec = stairHouse();
    const BuildingParts a = buildBuilding(s, aSpec);

    BuildingSpec b = house("House B", true, -17, 8, 7);
    b.roof = Roof::Pitched;
    b.wall = {0.86f, 0.82f, 0.72f, 1};
    b.openings = {{Side::Front, 0, 0, true},     {Side::Front, -2.6f, 0, false},
                  {Side::Front, 2.6f, 0, false}, {Side::Left, 0, 0, false},
                  {Side::Right, 0, 0, false},    {Side::Back, 1.5f, 0, false}};
    buildBuilding(s, b);

    BuildingSpec c = house("House C", false, -8, 9, 10.5f);
    c.storeys = 2;
    c.stairs = true;
    c.roof = Roof::Pitched;
    c.wall = {0.72f, 0.6f, 0.48f, 1};
    c.roofColor = {0.45f, 0.25f, 0.2f, 1};
    c.openings = {{Side::Front, 1.5f, 0, true},   {Side::Front, -2.5f, 0, false},
                  {Side::Front, -2.5f, 1, false}, {Side::Front, 1.5f, 1, false},
                  {Side::Back, 0, 0, false},      {Side::Back, 0, 1, false},
                  {Side::Left, 0, 1, false},      {Side::Right, 0, 1, false}};
    const BuildingParts cParts = buildBuilding(s, c);

    BuildingSpec d = house("House D", false, 13, 7, 6);
    d.wall = {0.8f, 0.78f, 0.74f, 1};
    d.openings = {
        {Side::Front, -1.5f, 0, true}, {Side::Front, 1.8f, 0, false}, {Side::Right, 0, 0, false}};
    buildBuilding(s, d);
    // Only A and C set stairs, so only they give a route. Their order decides which walker and
    // route name each one gets.
    return {stairRoute(a, aSpec.depth), stairRoute(cParts, c.depth)};
}

void cover(Scene& s) {
    // What stands on the road is raised by its thickness; pieces off it start at 0.
    sandbagWall(s, "Sandbags Street", {-1.5f, kRoadThickness, 24}, 0, 4.8f);
    sandbagWall(s, "Sandbags Corner", {4.2f, 0, -9}, 90, 3.6f, 3);
    lowWall(s, "Garden Wall A", {kFrontLine + 4.5f, 0, 9}, 0, 9);
    lowWall(s, "Garden Wall C", {-kFrontLine - 4, 0, 3}, 0, 8);
    coverCrate(s, "Crate 1", {kFrontLine - 0.2f, 0, -12}, 10);
    coverCrate(s, "Crate 2", {kFrontLine - 0.4f, 0, -10.8f}, -6, 1, 0.95f);
    // Set at z = -11.4, midway between the other two crates, and 1 m up, so it rests across both.
    // Moving either of them means moving this one.
    coverCrate(s, "Crate 3", {kFrontLine - 0.3f, 1, -11.4f}, 30, 0.8f, 1.05f);
    coverBarrel(s, "Barrel 1", {-kFrontLine + 0.6f, 0, 8.5f}, {0.25f, 0.33f, 0.2f, 1});
    coverBarrel(s, "Barrel 2", {-kFrontLine + 1.3f, 0, 8.1f}, {0.55f, 0.18f, 0.12f, 1});
    coverBarrel(s, "Barrel 3", {-kFrontLine + 0.8f, 0, 7.5f}, {0.25f, 0.33f, 0.2f, 1});
    wreck(s, "Wreck", {-2.2f, kRoadThickness, -22}, 18, {0.3f, 0.22f, 0.18f, 1});
    // The deepest houses end 7 + 10.5 = 17.5 m from the road's middle. The fences at 19 m east and
    // 18 m west run just behind them.
    fence(s, "Fence East", {kFrontLine + 12, 0, -24}, {kFrontLine + 12, 0, 6});
    fence(s, "Fence West", {-kFrontLine - 11, 0, -14}, {-kFrontLine - 11, 0, 20});
}

void trees(Scene& s) {
    const Vec3 at[] = {{-6, 0, -30}, {6.2f, 0, -28}, {-6.5f, 0, 21}, {7, 0, 17},
                       {22, 0, -8},  {-22, 0, 4},    {25, 0, 14},    {-24, 0, -20},
                       {-12, 0, 32}, {14, 0, 34},    {30, 0, -30},   {-32, 0, 30}};
    // The fourth argument cycles through 6, 7.5 and 9, so neighbours in the list differ.
    for (int i = 0; i < int(std::size(at)); ++i)
        tree(s, "Tree " + std::to_string(i), at[i], 6 + float(i % 3) * 1.5f, i);
}

/// Each walker on its own house's stairs: the flight is one lane wide, and two soldiers
/// walking one route to and fro would meet on it and block each other.
void walkers(Scene& s, const std::vector<std::vector<Vec3>>& routes) {
    const GameObject& templ = soldiers::buildSoldierTemplate(s, soldiers::Side::Friendly);
    // Stops at the shorter of the two lists, so a spare route gets no walker. kStairRoutes is read
    // with the same index and must be at least as long as kWalkers.
    for (size_t k = 0; k < routes.size() && k < std::size(kWalkers); ++k) {
        const std::vector<Vec3>& points = routes[k];
        GameObject& r = s.create(kStairRoutes[k]);
        std::vector<game::WaypointsBase> list;
        for (size_t i = 0; i < points.size(); ++i) {
            GameObject& wp = s.create("WP" + std::to_string(i), &r);
            wp.transform().setPosition(points[i]);
            game::WaypointsBase w;
            w.targetDestination = &wp;
            w.waitTime = 1;
            list.push_back(w);
        }
        // The soldier starts at the first point facing the second, so a route needs two points or
        // more.
        GameObject& g = soldiers::placeSoldier(s, templ, kWalkers[k], points[0], points[1]);
        // The list can be moved, not copied, because it is made anew for each walker.
        if (auto* cb = g.getComponent<game::CommonBehavior>()) cb->waypoints = std::move(list);
    }
}

}  // namespace

BuildingSpec stairHouse() {
    // The front door must stay at 1.5, where stairRoute leads the walker in.
    BuildingSpec a = house(kStairHouse, true, 0, 10, 10.5f);
    a.storeys = 2;
    a.stairs = true;
    a.openings = {{Side::Front, 1.5f, 0, true},  {Side::Front, -3.4f, 0, false},
                  {Side::Front, 3.6f, 0, false}, {Side::Front, -2.5f, 1, false},
                  {Side::Front, 2.5f, 1, false}, {Side::Back, 2, 0, false},
                  {Side::Back, 2, 1, false},     {Side::Right, 0, 0, false},
                  {Side::Right, -2, 1, false},   {Side::Right, 2, 1, false},
                  {Side::Left, 3.2f, 1, false}};
    return a;
}

// The ground and road come first, as the rest stands on them. The routes from houses are needed by
// walkers near the end.
void buildVillageYard(Scene& s) {
    soldiers::buildYard(s, kVillageGround);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    road(s, "Street", {0, 0, -70}, {0, 0, 70}, kRoadWidth, kPavement);
    const auto routes = houses(s);
    cover(s);
    trees(s);
    walkers(s, routes);
    soldiers::skipBriefing();
    soldiers::placePlayer(s, kVillageSpawn, 0, true);
}

void registerVillageYard(SceneRegistry& registry) {
    registry.add(std::string(kVillageYard), buildVillageYard);
}

}  // namespace content::env
