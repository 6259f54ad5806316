// The outdoor scenes' light and air: one soft-shadowed sun, ambient light tinted by the sky,
// and distance fog whose colour matches the horizon of the sky gradient the cameras clear to.
#pragma once

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Camera;
class Light;
class Scene;
}  // namespace engine

namespace content::look {

struct Daylight {
    engine::Quat sun = engine::Quat::euler(50, -30, 0);  ///< the sun's facing
    float sunDistance = 0;  ///< m back along the facing (a shading line needs a point), or 0
    float intensity = 1.05f;
    engine::Color sunColor = engine::Color::white();
    engine::Color ambient{0.4f, 0.42f, 0.46f, 1};
    engine::Color fog{0.72f, 0.78f, 0.84f, 1};
    float fogStart = 30, fogEnd = 120;             ///< m
    engine::Color skyTop{0.36f, 0.55f, 0.82f, 1};  ///< the sky's zenith; its horizon is the fog
};

/// Adds "Sun" and "Render Settings" to `scene`; the sun's light.
engine::Light& addDaylight(engine::Scene& scene, const Daylight& day = {});
/// Clears `camera` to the sky gradient of `day`, whose horizon is the fog colour, so far
/// ground melts into the sky.
void applySky(engine::Camera& camera, const Daylight& day);

}  // namespace content::look
