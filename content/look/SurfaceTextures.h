// Tiling surface images made in code once and kept in Resources under "look/<pattern>": fine
// metal grain, wood grain, planks with seams, concrete stains, dirt, grass, sand, brick courses
// and asphalt. They are grey-scale
// detail: materials tint them, so one image serves several surfaces.
#pragma once

#include <memory>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

namespace content::look {

enum class Pattern { Metal, Wood, Planks, Concrete, Dirt, Grass, Sand, Brick, Asphalt };

/// Bricks across one tile and courses down it: a tile of 1 m holds bricks of 25 cm.
inline constexpr int kBricksAcross = 4, kBrickCourses = 12;

inline constexpr int kTextureSize = 256;  ///< pixels per side

/// The image of `pattern`, made the first time it is asked for.
std::shared_ptr<engine::Texture> surfaceTexture(engine::Resources& resources, Pattern pattern);

}  // namespace content::look
