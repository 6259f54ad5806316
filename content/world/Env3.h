// "Env-3": a walled base.
#pragma once

#include "content/world/MissionScene.h"

namespace content::world {

inline constexpr engine::Vec2 kEnv3Centre{0, 0};  ///< m, the map's middle (x, z)
inline constexpr float kEnv3Size = 400;           ///< m across

/// Dry hills round the walled base and its level ground; the depot shapes its own area.
env::TerrainShape env3Shape();
WorldDef env3Def();

}  // namespace content::world
