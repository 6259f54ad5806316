#include "content/world/Env1.h"

#include "content/env/EnvLook.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "content/world/Env1Missions.h"
#include "content/world/Env1Sniper.h"
#include "engine/core/Scene.h"

namespace content::world {

namespace {

using namespace env1;

env::Terrain map(engine::Scene& s, engine::GameObject& envRoot) {
    env::TerrainShape shape = terrainShape();
    env1sniper::shapeGround(shape);
    env::Terrain terrain(shape);
    engine::GameObject& statics = s.create(kStatic, &envRoot);
    env::TerrainColors colors;
    colors.sandBelow = kGround - 30;  // no river here: the valley floor stays grass
    colors.dirtFrom = 24;             // the hills stay green up to the steeper rim
    colors.dirtFull = 40;
    terrain.build(s, colors).setParent(&statics);
    buildVillage(s, statics, terrain);
    buildFarm(s, statics, terrain);
    buildCountry(s, statics, terrain);
    return terrain;
}

/// A clear late morning over green hills: the sun high in the south-east, a soft blue haze
/// that closes the view before the rim.
look::Daylight hillsDaylight() {
    look::Daylight d = env::openCountryDaylight();
    d.sun = engine::Quat::euler(48, 150, 0);
    d.fog = {0.74f, 0.81f, 0.88f, 1};
    d.fogStart = 80;
    d.fogEnd = 340;
    d.skyTop = {0.3f, 0.5f, 0.82f, 1};
    return d;
}

}  // namespace

WorldDef env1Def() {
    WorldDef def;
    def.scene = "Env-1";
    def.environment = 1;
    def.daylight = hillsDaylight();
    def.map = map;
    def.geometry = {env1sniper::addGround};
    // Entries no mission here uses stand in a row on the muster field.
    for (int i = 0; i < 20; ++i)
        def.starts[size_t(i)] = {kMusterField + engine::Vec2{-14 + 1.5f * float(i), -6}, 0};
    placeStarts(def.starts);
    def.parking = {kMusterField + engine::Vec2{0, 6}, 90};
    env1sniper::placeStarts(def.starts);
    def.missions = {buildMissions, env1sniper::buildMissions};
    return def;
}

}  // namespace content::world
