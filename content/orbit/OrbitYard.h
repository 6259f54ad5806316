// The orbit yard: open grass with a few landmarks and a road, the player's van "PlayerCar"
// with a turret on its roof, the car mission's orbit camera "JeepLevelBasicCamera" round it
// (off until the briefing ends), a two-line briefing seen through "JeepLevelDialogueCamera",
// the driving controls "DrivingControlCanvas" (faded out until then), the touch layer (look pad
// and zoom buttons) and "JeepTrigger" ahead with the parked "EnemyJeep".
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::orbit {

inline constexpr std::string_view kOrbitYard = "OrbitYard";
inline constexpr const char* kPlayerCar = "PlayerCar";
inline constexpr const char* kOrbitCamera = "JeepLevelBasicCamera";
inline constexpr const char* kDialogueCamera = "JeepLevelDialogueCamera";
inline constexpr const char* kTurret = "JeepLevelTurret";
inline constexpr const char* kDrivingCanvas = "DrivingControlCanvas";
inline constexpr const char* kTouchCanvas = "TouchControlCanvas";
inline constexpr const char* kZoomAxis = "Camera Zoom";
inline constexpr int kCarMission = 4;  ///< the briefing's lines when no mission is chosen
inline constexpr float kOrbitDistance = 12, kZoomMin = 6, kZoomMax = 30;  ///< m
inline constexpr float kZoomRate = 10;                                    ///< m a second
inline constexpr float kOrbitPitch = 20;  ///< degrees down at the start
inline constexpr engine::Vec3 kJeepTrigger{0, 0, 45};
inline constexpr engine::Vec3 kEnemyJeep{6, 0, 70};

void registerOrbitYard(engine::SceneRegistry& registry);

}  // namespace content::orbit
