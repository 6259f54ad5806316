// The area types of the navigation mesh: what a surface or an off-mesh link lets agents do.
#pragma once

#include <cstdint>

namespace engine {

/// Walkable surfaces join the mesh; NotWalkable ones block like walls and are never walked
/// on; Jump areas are walkable at twice the path cost (NavWorld::setAreaCost changes it).
enum class NavArea : uint8_t { Walkable = 0, NotWalkable = 1, Jump = 2 };

/// Number of area types; Detour's area ids 0..kNavAreaCount-1 are these values.
inline constexpr int kNavAreaCount = 3;

}  // namespace engine
