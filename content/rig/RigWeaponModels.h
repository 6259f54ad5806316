// The stand-in models of the rig's weapons: primitive parts (receiver, barrel, grip, stock,
// magazine, scope where fitting) in dark metal and wood, with the flash, light, smoke, shell
// ejection and special parts the weapon's code drives, built under a weapon object.
#pragma once

#include <vector>

#include "content/rig/RigWeapons.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Light;
class ParticleSystem;
class Renderable;
class Scene;
}  // namespace engine

namespace content::rig {

/// The weapon root's pitching child is scaled by this, so that the sights' positions (a few
/// hundredths of its local units) move the weapon by centimetres; models inside are built in
/// metres under a part scaled back.
inline constexpr float kPoseScale = 3;

/// What the model offers the weapon's code (null where the kind has none).
struct WeaponModelParts {
    engine::GameObject* mesh = nullptr;  ///< the visible model, the one that rolls
    engine::GameObject* muzzleFlash = nullptr;
    engine::GameObject* muzzleLight = nullptr;
    engine::GameObject* shotOrigin = nullptr;
    engine::GameObject* shellEject = nullptr;
    engine::ParticleSystem* muzzleSmoke = nullptr;
    engine::ParticleSystem* barrelSmoke = nullptr;
    std::vector<engine::GameObject*> rounds;  ///< shown one by one by a staged reload
    engine::GameObject* spinBarrel = nullptr;
    engine::GameObject* rocket = nullptr;
    engine::GameObject* handShell = nullptr;  ///< the shell in the hand while loading
    engine::GameObject* clipPos = nullptr;    ///< where a spent clip leaves
    engine::GameObject* clipTemplate = nullptr;
    engine::GameObject* lightBase = nullptr;
    engine::Renderable* lightCone = nullptr;
    engine::Light* spot = nullptr;
    engine::Light* point = nullptr;
    /// m from the eye (right, up, ahead) to the muzzle at the hip pose.
    engine::Vec3 muzzleFromEye;
    /// Twin pistols: muzzles and ejection ports left and right, in the flash's parent's space.
    engine::Vec3 leftMuzzle, rightMuzzle, leftShell, rightShell;
};

/// Builds `def`'s model under `weapon`: weapon / "Sprint" / "Mesh" / "Model" / parts.
/// `hipPose` is the weapon object's hip position (the sights' units).
WeaponModelParts buildWeaponModel(engine::Scene& scene, engine::GameObject& weapon,
                                  const WeaponDef& def, const engine::Vec3& hipPose);

}  // namespace content::rig
