#include "content/world/Env3.h"

#include "content/env/EnvLook.h"
#include "content/world/Env3Base.h"
#include "content/world/Env3Depot.h"
#include "content/world/Env3Missions.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

using namespace engine;

constexpr const char* kStatic = "Static";  ///< what the props' culling never touches

}  // namespace

env::TerrainShape env3Shape() {
    env::TerrainShape shape;
    shape.size = kEnv3Size;
    shape.cell = 4;
    shape.centre = kEnv3Centre;
    shape.seed = 31;
    shape.base = env3base::kGroundHeight;
    shape.hillHeight = 16;
    shape.hillSpan = 120;
    shape.rimHeight = 12;
    shape.rimWidth = 30;
    env3base::shapeGround(shape);
    env3depot::shapeGround(shape);
    return shape;
}

namespace {

/// Sun-bleached grass and dust: a military base in dry country.
env::TerrainColors colors() {
    env::TerrainColors c;
    c.grass = {0.5f, 0.52f, 0.3f, 1};
    c.dryGrass = {0.64f, 0.6f, 0.38f, 1};
    c.dirt = {0.56f, 0.46f, 0.34f, 1};
    return c;
}

env::Terrain map(Scene& s, GameObject& envRoot) {
    GameObject& statics = s.create(kStatic, &envRoot);
    env::Terrain terrain(env3Shape());
    terrain.build(s, colors()).setParent(&statics);
    env3base::build(s, envRoot, statics, terrain);
    return terrain;
}

/// A clear, warm afternoon with dust in the air: the haze closes the hills at about 300 m.
look::Daylight daylight() {
    look::Daylight d = env::openCountryDaylight();
    d.sun = Quat::euler(38, -50, 0);
    d.sunColor = {1, 0.93f, 0.8f, 1};
    d.ambient = {0.47f, 0.47f, 0.5f, 1};
    d.fog = {0.8f, 0.8f, 0.78f, 1};
    d.fogStart = 80;
    d.fogEnd = 330;
    d.skyTop = {0.36f, 0.54f, 0.78f, 1};
    return d;
}

}  // namespace

WorldDef env3Def() {
    WorldDef def;
    def.scene = "Env-3";
    def.environment = 3;
    def.daylight = daylight();
    def.map = map;
    def.geometry = {env3depot::addGround};
    // The unused entries in a row on the open strip inside the south wall, facing north.
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {env3base::kStartRow + Vec2{env3base::kStartSpacing * float(i), 0},
                                 0};
    def.parking = {{30, -50}, 0};
    env3missions::placeStarts(def.starts);
    env3depot::placeStarts(def.starts);
    def.missions = {env3missions::buildMissions, env3depot::buildMissions};
    return def;
}

}  // namespace content::world
