#include "content/world/Env2.h"

#include "content/env/EnvLook.h"
#include "content/world/Env2East.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

env::Terrain map(engine::Scene& s, engine::GameObject& envRoot) {
    env::TerrainShape shape;
    shape.size = kEnv2Size;
    shape.cell = 4;
    shape.centre = kEnv2Centre;
    shape.base = 0.f;
    shape.hillHeight = 0;
    env2east::shapeGround(shape);
    env::Terrain terrain(shape);
    terrain.build(s).setParent(&envRoot);
    return terrain;
}

void missions(World&) {}

}  // namespace

WorldDef env2Def() {
    WorldDef def;
    def.scene = "Env-2";
    def.environment = 2;
    def.daylight = env::openCountryDaylight();
    def.map = map;
    def.geometry = {env2east::addGround};
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {kEnv2Centre + engine::Vec2{-30 + 3.0f * float(i), -20}, 0};
    def.parking = {kEnv2Centre, 0};
    env2east::placeStarts(def.starts);
    def.missions = {missions, env2east::buildMissions};
    return def;
}

}  // namespace content::world
