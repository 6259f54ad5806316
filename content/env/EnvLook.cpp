/*
 * Keeps one table that ties each surface to its tag, pattern, tint and tile size, and paints
 * materials from it. The table is indexed by the enum's value, so a new surface needs its row at
 * the same place and a larger kSurfaceCount.
 */
#include "content/env/EnvLook.h"

#include <algorithm>
#include <array>

#include "combat/CombatNames.h"
#include "engine/render/Material.h"

namespace content::env {

namespace {

// In the order of Surface. Tiles follow the pattern's features: a brick 25 cm, a plank 15 cm.
constexpr std::array<SurfaceLook, kSurfaceCount> kSurfaces{{
    {game::tag::kGrass, look::Pattern::Grass, {0.45f, 0.56f, 0.3f, 1}, 4},
    {game::tag::kDirt, look::Pattern::Dirt, {0.52f, 0.44f, 0.33f, 1}, 4},
    {game::tag::kSand, look::Pattern::Sand, {0.8f, 0.73f, 0.56f, 1}, 3},
    {game::tag::kStone, look::Pattern::Concrete, {0.7f, 0.69f, 0.66f, 1}, 2},
    {game::tag::kStone, look::Pattern::Brick, {0.66f, 0.36f, 0.27f, 1}, 1},
    {game::tag::kWood, look::Pattern::Planks, {0.58f, 0.42f, 0.27f, 1}, 0.6f},
    {game::tag::kMetal, look::Pattern::Metal, {0.55f, 0.57f, 0.58f, 1}, 1},
    {game::tag::kGravel, look::Pattern::Asphalt, {0.34f, 0.34f, 0.35f, 1}, 3},
}};

}  // namespace

const SurfaceLook& surfaceLook(Surface surface) {
    const auto i = size_t(surface);
    // A value outside the table, a negative one included since the cast makes it huge, gets the
    // first row.
    return kSurfaces[i < kSurfaces.size() ? i : 0];
}

void paint(engine::Material& m, engine::Resources& resources, Surface surface, float width,
           float height) {
    const SurfaceLook& look = surfaceLook(surface);
    m.color = look.tint;
    m.texture = look::surfaceTexture(resources, look.pattern);
    // A 6 x 0.3 m face of planks gets a scale of 10 by 1: a side shorter than one tile still shows
    // a whole tile, squeezed.
    m.textureScale = {std::max(width / look.tile, 1.f), std::max(height / look.tile, 1.f)};
}

look::Daylight openCountryDaylight() {
    return {.sun = engine::Quat::euler(42, -35, 0),
            .intensity = 1.1f,
            .sunColor = {1, 0.95f, 0.86f, 1},
            .ambient = {0.44f, 0.48f, 0.55f, 1},
            .fog = {0.76f, 0.82f, 0.88f, 1},
            .fogStart = 70,
            .fogEnd = 320,
            .skyTop = {0.33f, 0.52f, 0.8f, 1}};
}

}  // namespace content::env
