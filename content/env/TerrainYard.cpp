/*
 * Builds a playable scene on generated ground and registers it under its name. The shape function
 * only fills in numbers, so a caller can make an equal height field without loading the scene. The
 * build turns that shape into a Terrain, puts its meshes and colliders in the scene, then asks the
 * same object for the heights at which the waypoints, soldiers and player stand. The Terrain
 * itself is a local, and what it built in the scene outlives it.
 */
#include "content/env/TerrainYard.h"

#include <cmath>
#include <string>
#include <vector>

#include "content/env/EnvLook.h"
#include "content/look/Daylight.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "enemies/CommonBehavior.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"

namespace content::env {

using namespace engine;

namespace {

constexpr float kRouteWait = 2;  ///< s at each end of the route

void soldiersOnRoute(Scene& s, const Terrain& ground) {
    GameObject& route = s.create("Route");
    std::vector<game::WaypointsBase> list;
    for (size_t i = 0; i < kRoute.size(); ++i) {
        GameObject& wp = s.create("WP" + std::to_string(i), &route);
        wp.transform().setPosition(ground.onGround(kRoute[i].x, kRoute[i].y));
        game::WaypointsBase w;
        w.targetDestination = &wp;
        // With four points the waits are 2, 0, 0 and 2 s, so the file pauses just where it turns
        // round.
        w.waitTime = i == 0 || i + 1 == kRoute.size() ? kRouteWait : 0;
        list.push_back(w);
    }
    const GameObject& templ = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    // The first leg is (12, 6), which gives about (0.89, 0.45). Vec2's y is world z here. Soldier
    // 3 starts 8 m back along it, near (-55.2, -65.6).
    const Vec2 along = (kRoute[1] - kRoute[0]).normalized();
    for (int i = 0; i < kSoldiers; ++i) {
        // In file behind the first point, each facing up the route.
        const Vec2 at = kRoute[0] - along * (kSoldierSpacing * float(i));
        const Vec3 feet = ground.onGround(at.x, at.y);
        GameObject& g = soldiers::placeSoldier(s, templ, "Soldier " + std::to_string(i + 1), feet,
                                               feet + Vec3{along.x, 0, along.y});
        // Every soldier gets its own copy of the list, but the copies point at the same waypoint
        // objects.
        if (auto* cb = g.getComponent<game::CommonBehavior>()) cb->waypoints = list;
    }
}

void build(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(soldiers::kYardFixedStep);
    e.time().setTargetFrameRate(soldiers::kYardFrameRate);
    const look::Daylight day = openCountryDaylight();
    look::addDaylight(s, day);
    const Terrain ground(terrainYardShape());
    ground.build(s);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    soldiersOnRoute(s, ground);
    const rig::PlayerRig player = soldiers::placePlayer(
        s, ground.onGround(kWestPad.centre.x, kWestPad.centre.y), kRigYaw, true);
    // The sky goes on the rig's camera, so this has to follow placePlayer.
    if (player.mainCamera)
        if (auto* cam = player.mainCamera->getComponent<Camera>()) look::applySky(*cam, day);
    soldiers::skipBriefing();
}

}  // namespace

TerrainShape terrainYardShape() {
    TerrainShape t;
    t.size = 300;
    t.cell = 2;
    t.seed = 11;
    t.base = 4;
    t.hillHeight = 14;
    t.hillSpan = 110;
    t.rimHeight = 14;
    t.rimWidth = 50;
    // The cut reaches 6 + 45 = 51 m from the course, and the west pad's centre is about 44 m from
    // it. The pad stays level because pads are applied after troughs.
    t.troughs.push_back({.course = {{-150, 30}, {-40, -5}, {40, 10}, {150, -20}},
                         .depth = 9,
                         .bed = 6,
                         .bank = 45});
    t.pads = {kWestPad, kEastPad};
    return t;
}

void registerTerrainYard(SceneRegistry& registry) {
    registry.add(kTerrainYard, build);
}

}  // namespace content::env
