// Tiling surface images made in code once and kept in Resources under "look/<pattern>": fine
// metal grain, wood grain, planks with seams, concrete stains and dirt. They are grey-scale
// detail: materials tint them, so one image serves several surfaces.
#pragma once

#include <memory>

namespace engine {
class Resources;
class Texture;
}  // namespace engine

namespace content::look {

enum class Pattern { Metal, Wood, Planks, Concrete, Dirt };

inline constexpr int kTextureSize = 256;  ///< pixels per side

/// The image of `pattern`, made the first time it is asked for.
std::shared_ptr<engine::Texture> surfaceTexture(engine::Resources& resources, Pattern pattern);

}  // namespace content::look
