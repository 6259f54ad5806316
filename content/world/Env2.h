// "Env-2": a river town.
#pragma once

#include "content/world/MissionScene.h"

namespace content::world {

inline constexpr engine::Vec2 kEnv2Centre{0, 0};  ///< m, the map's middle (x, z)
inline constexpr float kEnv2Size = 400;           ///< m across

WorldDef env2Def();

}  // namespace content::world
