// Ground behind the sniper hide for the rig's character motor: a ramp too steep to stand on,
// which it slides down, and a low platform shuttling to and fro, which it rides.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
}

namespace content::sniper {

inline constexpr std::string_view kSteepRamp = "Steep Ramp";
inline constexpr std::string_view kPlatform = "Moving Platform";
inline constexpr float kRampDegrees = 55;                  ///< past the controller's 45
inline constexpr engine::Vec3 kRampAt{-7, 0, -8};          ///< the ramp's foot, centre
inline constexpr engine::Vec3 kPlatformAt{5, 0.125f, -5};  ///< centre; its top 0.25 up
inline constexpr engine::Vec3 kPlatformTravel{5, 0, 0};    ///< m it shuttles along

void addMotorGround(engine::Scene& scene);

}  // namespace content::sniper
