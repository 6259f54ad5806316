// The action camera's scene parts, for any shooter: `Model_ActionCam` (a stand-in of the
// shooter's weapon with the fly-in's path) and the slow bullet's template `bulletslow` (pushed
// along its forward axis: its spinning model, its camera with the clip that hands the view over
// from the fly-in, the fly-in view whose follower flies that path in about a second of game
// time from beside the weapon to just behind the bullet, the speed blur, the trail, the flying
// sound and the blood it leaves at a body hit). wireInventory hands both to the inventory.
#pragma once

#include <cstdint>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PathFollower;
class PlayerWeapons;
class bulletRotation;
}  // namespace game

namespace content::rig {
struct PlayerRig;
struct RigHud;
}  // namespace content::rig

namespace content::sniper {

inline constexpr float kFlyInTime = 1;  ///< s of game time the fly-in path takes
// Camera depths: the gameplay camera draws at 0, the fly-in view over it, and the bullet
// camera over both once the fly-in is over.
inline constexpr float kFlyInDepth = 2, kBulletCamDepth = 1, kBulletCamTopDepth = 3;

struct ActionCam {
    engine::GameObject* model = nullptr;       ///< `Model_ActionCam`, under the shooter's eye
    engine::GameObject* bulletslow = nullptr;  ///< the slow bullet's template
    game::PathFollower* follower = nullptr;    ///< the template's: flies the fly-in view
    game::bulletRotation* bullet = nullptr;    ///< the template's bullet
};

/// Adds the action camera under `eye` (the camera the shot leaves from), the bullet's forward
/// test seeing `rayLayers`.
ActionCam addActionCam(engine::Scene& scene, engine::GameObject& eye, uint32_t rayLayers);

/// The on-foot rig's inventory starts its action shots with `kit` when a shot's centre ray
/// meets an action target on `targetLayers`; the HUD fades out meanwhile.
void wireInventory(game::PlayerWeapons& inventory, const ActionCam& kit,
                   const content::rig::PlayerRig& rig, const content::rig::RigHud& hud,
                   uint32_t targetLayers);

}  // namespace content::sniper
