// The blast range: the player rig facing +Z with "RPG" in the hands and "GrenadeLauncher" as
// the next weapon, before a concrete wall 1 thick whose face stands 20 ahead. A rocket fired
// from the spawn bursts on the wall's face at the height of its path; soldiers stand on ledges
// at that height off the path, 1.5 ("BlastNear", 100 health), 3.5 ("BlastMid", 150) and 8
// ("BlastFar") from the burst, and "BlastCovered" 2.5 from it behind the wall. Further out: a
// car with its "CarMachineGunner", a "Flak88", a tank, a "Scientist", a second-kind NPC and
// props, with the soldiers', gunners' and tanks' counters.
#pragma once

#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class Scene;
class SceneRegistry;
}  // namespace engine

namespace content::blast {

inline constexpr std::string_view kScene = "BlastRange";

// Where things are (m); the player's feet stand at the origin facing +Z.
inline constexpr float kWallFace = 20;  ///< the wall's near face
inline constexpr float kWallThickness = 1;
/// Where a rocket fired from the spawn bursts, short of the face: its centre stays about its
/// half length (0.3) off the face, less what it sinks in during the step of the contact.
inline constexpr float kBurstShort = 0.22f;
inline constexpr float kNearGap = 1.5f, kMidGap = 3.5f, kFarGap = 8, kCoveredGap = 2.5f;
inline constexpr float kNearHealth = 100, kMidHealth = 150;
inline constexpr int kSoldiers = 4;

void registerBlastRange(engine::SceneRegistry& registry);
/// The whole scene: the range, the object pool, the HUD, the rig and the counters.
void build(engine::Scene& scene);

}  // namespace content::blast
