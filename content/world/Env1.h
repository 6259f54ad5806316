// "Env-1": hills and a village.
#pragma once

#include "content/world/MissionScene.h"

namespace content::world {

inline constexpr engine::Vec2 kEnv1Centre{650, 300};  ///< m, the map's middle (x, z)
inline constexpr float kEnv1Size = 400;               ///< m across

WorldDef env1Def();

}  // namespace content::world
