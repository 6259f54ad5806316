/*
 * Describes the river town as a WorldDef that holds settings, start places and callbacks; no
 * ground exists until map runs. The town and east modules add to one shared terrain shape and
 * start array.
 */
#include "content/world/Env2.h"

#include "content/env/EnvLook.h"
#include "content/world/Env2East.h"
#include "content/world/Env2Missions.h"
#include "content/world/Env2Town.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

env::Terrain map(engine::Scene& s, engine::GameObject& envRoot) {
    env::TerrainShape shape;
    shape.size = kEnv2Size;
    shape.cell = 2;
    shape.centre = kEnv2Centre;
    shape.seed = 23;
    shape.base = 0.f;
    shape.hillHeight = 5;
    shape.hillSpan = 90;
    shape.rimHeight = 8;
    shape.rimWidth = 45;
    env2::shapeTown(shape);
    // Pads take shape.base as their height, so base is set earlier, and they must be in before
    // Terrain is constructed from the shape.
    env2east::shapeGround(shape);
    env::Terrain terrain(shape);
    env::TerrainColors colors;
    // With base 0 this gives -1.2 m, above the water at -2.4 m.
    colors.sandBelow = shape.base - 1.2f;  // the river's banks
    engine::GameObject& held = s.create(env2::kStatic, &envRoot);
    terrain.build(s, colors).setParent(&held);
    env2::buildTown(s, envRoot, terrain);
    return terrain;
}

}  // namespace

WorldDef env2Def() {
    WorldDef def;
    def.scene = "Env-2";
    def.environment = 2;
    def.daylight = env::openCountryDaylight();
    def.map = map;
    def.geometry = {env2east::addGround};
    // The entries no mission of this scene uses: a row on the old town's open ground.
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {{-165 + 3.0f * float(i), -45}, 0};
    def.parking = {env2::kParking, 0};
    env2::placeStarts(def.starts);
    // Must follow the filler row, which would otherwise overwrite these starts.
    env2east::placeStarts(def.starts);
    def.missions = {env2::buildMissions, env2east::buildMissions};
    return def;
}

}  // namespace content::world
