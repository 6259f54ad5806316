#include "content/world/Env1.h"

#include "content/env/EnvLook.h"
#include "content/world/Env1Sniper.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

env::Terrain map(engine::Scene& s, engine::GameObject& envRoot) {
    env::TerrainShape shape;
    shape.size = kEnv1Size;
    shape.cell = 4;
    shape.centre = kEnv1Centre;
    shape.base = -258.544f;
    shape.hillHeight = 0;
    env1sniper::shapeGround(shape);
    env::Terrain terrain(shape);
    terrain.build(s).setParent(&envRoot);
    return terrain;
}

void missions(World&) {}

}  // namespace

WorldDef env1Def() {
    WorldDef def;
    def.scene = "Env-1";
    def.environment = 1;
    def.daylight = env::openCountryDaylight();
    def.map = map;
    def.geometry = {env1sniper::addGround};
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {kEnv1Centre + engine::Vec2{-30 + 3.0f * float(i), -20}, 0};
    def.parking = {kEnv1Centre, 0};
    env1sniper::placeStarts(def.starts);
    def.missions = {missions, env1sniper::buildMissions};
    return def;
}

}  // namespace content::world
