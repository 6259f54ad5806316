// How the environment scenes look: one surface table (the footstep and hit tag, the generated
// texture, its tint and its size in metres), so a surface looks like what it sounds like, and
// the open country's daylight with its sky.
#pragma once

#include <string_view>

#include "content/look/Daylight.h"
#include "content/look/SurfaceTextures.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Material;
class Resources;
}  // namespace engine

namespace content::env {

enum class Surface { Grass, Dirt, Sand, Concrete, Brick, Wood, Metal, Asphalt };
inline constexpr int kSurfaceCount = 8;

struct SurfaceLook {
    std::string_view tag;  ///< picks footsteps and hit effects
    look::Pattern pattern;
    engine::Color tint;
    float tile;  ///< m one texture tile covers [> 0]
};

const SurfaceLook& surfaceLook(Surface surface);
/// Paints `m` as `surface` over a face `width` x `height` m, its tiles in world units.
void paint(engine::Material& m, engine::Resources& resources, Surface surface, float width,
           float height);

/// A clear afternoon over hills: a warm sun high in the south-west, a blue-grey ambient and
/// haze that closes the view at about 300 m (look::addDaylight, look::applySky).
look::Daylight openCountryDaylight();

}  // namespace content::env
