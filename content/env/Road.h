// Roads of the environment kit: a strip of asphalt with its edge lines and centre dashes, a
// kerbed pavement along either side when asked, tagged stone for footsteps and impacts and
// walked on by the navigation mesh.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {

inline constexpr float kRoadThickness = 0.04f;  ///< m the asphalt stands above the ground
inline constexpr float kKerbHeight = 0.12f;     ///< m: under a step's climb

/// A straight road `width` m wide on the ground from `from` to `to`; `pavement` m of kerbed
/// footway along each side (0 for none).
engine::GameObject& road(engine::Scene& s, const std::string& name, const engine::Vec3& from,
                         const engine::Vec3& to, float width, float pavement = 0);

}  // namespace content::env
