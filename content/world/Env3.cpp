#include "content/world/Env3.h"

#include "content/env/EnvLook.h"
#include "content/world/Env3Depot.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

env::Terrain map(engine::Scene& s, engine::GameObject& envRoot) {
    env::TerrainShape shape;
    shape.size = kEnv3Size;
    shape.cell = 4;
    shape.centre = kEnv3Centre;
    shape.base = 13.477f;
    shape.hillHeight = 0;
    env3depot::shapeGround(shape);
    env::Terrain terrain(shape);
    terrain.build(s).setParent(&envRoot);
    return terrain;
}

void missions(World&) {}

}  // namespace

WorldDef env3Def() {
    WorldDef def;
    def.scene = "Env-3";
    def.environment = 3;
    def.daylight = env::openCountryDaylight();
    def.map = map;
    def.geometry = {env3depot::addGround};
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {kEnv3Centre + engine::Vec2{-30 + 3.0f * float(i), -20}, 0};
    def.parking = {kEnv3Centre, 0};
    env3depot::placeStarts(def.starts);
    def.missions = {missions, env3depot::buildMissions};
    return def;
}

}  // namespace content::world
