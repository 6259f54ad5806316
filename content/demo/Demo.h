// The demo scene "Demo": a lit, fogged ground with primitives, shadows, particles, a trail
// and a line, for looking at the renderer and for the screenshot checks. The positions the
// checks look at are named here.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::demo {

inline constexpr std::string_view kSceneName = "Demo";

// What the checks know of the scene.
inline constexpr engine::Vec3 kCameraPosition{0, 4, -10};
inline constexpr engine::Vec3 kCameraTarget{0, 0.5f, 0};
inline constexpr engine::Vec3 kRedBoxCentre{0, 1, 0};  ///< a 2 x 2 x 2 box
inline constexpr engine::Color kRedBoxColor{0.85f, 0.12f, 0.1f, 1};
inline constexpr engine::Vec3 kSunEuler{45, 60, 0};  ///< degrees; shadows fall right and back
inline constexpr engine::Color kGroundColor{0.42f, 0.55f, 0.33f, 1};
/// A ground point in the red box's shadow, and one in full sun.
inline constexpr engine::Vec3 kShadowedGround{1.8f, 0, 0.9f};
inline constexpr engine::Vec3 kLitGround{-2, 0, -3};

void registerScenes(engine::SceneRegistry& registry);
/// The 3D part of the scene (camera, light, settings, ground, primitives, effects).
void buildWorld(engine::Scene& scene);

}  // namespace content::demo
