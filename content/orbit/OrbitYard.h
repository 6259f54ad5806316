// The orbit yard: open grass with a few landmarks and a road, the player's van "PlayerCar"
// with a turret on its roof, the car mission's orbit camera "JeepLevelBasicCamera" round it
// (off until the briefing ends), a two-line briefing seen through "JeepLevelDialogueCamera",
// the driving controls "DrivingControlCanvas" (faded out until then), the touch layer (look pad
// and zoom buttons) and "JeepTrigger" ahead with the parked "EnemyJeep".
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
class SceneRegistry;
}  // namespace engine

namespace game {
class BasicCameraController;
class DialogueHandling;
}  // namespace game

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

/// The yard's car as a mission brings it along.
struct CarRig {
    engine::GameObject* car = nullptr;              ///< kPlayerCar, driven by the move controls
    engine::GameObject* turret = nullptr;           ///< kTurret on its roof
    game::BasicCameraController* camera = nullptr;  ///< kOrbitCamera, off until the briefing ends
    engine::GameObject* driving = nullptr;          ///< kDrivingCanvas, faded out until then
    engine::GameObject* touch = nullptr;            ///< kTouchCanvas: look pad and zoom
};

/// The van with its turret at the origin facing +Z, the orbit camera behind it, the driving
/// controls and the touch layer. Place the car, then `placeOrbitCamera`.
CarRig buildCarRig(engine::Scene& scene);
/// Puts the orbit camera at its start behind the car, wherever the car stands.
void placeOrbitCamera(const CarRig& rig);
/// The briefing's end hands over to the rig: the dialogue camera off, the turret, the orbit
/// camera and the controls on.
void handOver(game::DialogueHandling& dialogue, const CarRig& rig,
              engine::GameObject* dialogueCamera);

void registerOrbitYard(engine::SceneRegistry& registry);

}  // namespace content::orbit
