// The score HUD of a mission scene on the rig's HUD: the score singleton with the points per
// body part and per vehicle, its balance read-out and popup label, and the popup's test key;
// and, for the missions, the head-shot splash's counter with its three bullet holes.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class ScorePoints;
}

namespace content::rig {
struct RigHud;
}

namespace content::missions {

inline constexpr int kHeadPoints = 25, kChestPoints = 15, kLegPoints = 10, kArmPoints = 5;
inline constexpr int kVehiclePoints = 50;
inline constexpr const char* kSplashCounter = "HeadShotCounter";

/// The score singleton on its own object, writing the HUD's "PointsText" and popup label.
game::ScorePoints& addScore(engine::Scene& scene, const rig::RigHud& hud);
/// The counter on the head-shot splash (a TextIncrementer) and its holes "BulletHole1" .. 3.
void addSplashCounter(engine::Scene& scene, engine::GameObject& splash);

}  // namespace content::missions
