// "AltCourse": the alternative first-person body "AltPlayer" (with its camera "AltCamera")
// at the origin facing +z. Ahead along +z: a low tunnel whose mouth lies 1 ahead, its ceiling
// 1.5 above the floor, 4 long, that only a crouched body passes; beyond it a ladder up the
// face of a tower whose top is so high that a fall from it costs hit points.
#pragma once

#include <string_view>

namespace engine {
class SceneRegistry;
class Scene;
}  // namespace engine

namespace content::alt {

inline constexpr std::string_view kScene = "AltCourse";
inline constexpr std::string_view kBody = "AltPlayer";
inline constexpr std::string_view kCamera = "AltCamera";
inline constexpr std::string_view kCorpse = "AltCorpse";
inline constexpr std::string_view kLadder = "Ladder";

// Where things are (m, along +z from the spawn at the origin).
inline constexpr float kTunnelMouth = 1, kTunnelLength = 4, kTunnelCeiling = 1.5f;
inline constexpr float kTunnelWidth = 2;
inline constexpr float kTowerFace = 10;    ///< z of the tower's near face, the ladder's wall
inline constexpr float kTowerHeight = 48;  ///< m: a fall from rest takes 2.2 s
inline constexpr float kTowerSize = 6;
inline constexpr float kFallDamage = 10;  ///< hit points per second of air time, ×2

void registerAltCourse(engine::SceneRegistry& registry);
void build(engine::Scene& scene);

}  // namespace content::alt
