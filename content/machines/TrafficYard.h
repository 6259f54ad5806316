// The traffic yard: a two-way road loop (half-width 6) around a grass square, a three-branch
// junction at its south end ("0" onwards, "2" back the other way, "1" up the cross road), a
// traffic node on the cross road that stops the cars turning in, four traffic vans with horns
// (two each way round) and a long crate across one lane of the east side. The player stands south
// of the junction facing +Z.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::machines {

inline constexpr std::string_view kTrafficYard = "TrafficYard";
inline constexpr float kRoadHalfWidth = 6;  ///< m, the road nodes' widthDistance
/// The loop's nodes, anticlockwise seen from above; the first is the junction.
inline constexpr engine::Vec3 kLoop[] = {{0, 0, 0},    {25, 0, 0}, {40, 0, 15},  {40, 0, 45},
                                         {25, 0, 60},  {0, 0, 60}, {-25, 0, 60}, {-40, 0, 45},
                                         {-40, 0, 15}, {-25, 0, 0}};
inline constexpr engine::Vec3 kCross[] = {{0, 0, 20}, {0, 0, 40}};  ///< the second: traffic node
inline constexpr engine::Vec3 kTrafficPlayer{0, 0, -14};
inline constexpr engine::Vec3 kTrafficCrate{49.5f, 0, 30};
inline constexpr const char* kTrafficNode = "Traffic Node";

void registerTrafficYard(engine::SceneRegistry& registry);

}  // namespace content::machines
