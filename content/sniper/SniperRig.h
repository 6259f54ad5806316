// The sniper-position rig of the sniper scenes: the root (tag "Player") with its look, input,
// motor, damage, stats, impact resolution and rifle set; its pivot (the root's first child)
// holding the rifles and, as its second child, the scope camera; the rifles' own view camera;
// the rifles' templates (ordinary bullet, flash, case) and the dead bodies.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class Camera;
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class DamageManager;
class Gun;
class GunHanddle;
}  // namespace game

namespace content::sniper {

struct SniperHud;

/// m: the scope camera's rest above the rig's feet; settled, the camera looks along the line
/// of a soldier's head 1.74 m above its feet.
inline constexpr float kEyeHeight = 1.44f;
inline constexpr float kSettle = 0.3f;      ///< m the resting bob lifts the camera
inline constexpr int kRigHitPoints = 1000;  ///< the mission's sniper health
inline constexpr int kRifleViewLayer = 9;   ///< the rifles' models: only their view camera draws
inline constexpr float kScopeSteps[] = {12, 6, 3};  ///< degrees of field of view

struct SniperRig {
    engine::GameObject* root = nullptr;
    engine::GameObject* pivot = nullptr;
    engine::Camera* camera = nullptr;  ///< the scope camera
    game::Gun* rifle = nullptr;        ///< the bolt-action rifle (clips), in hand at start
    game::Gun* carbine = nullptr;      ///< the animator-driven rifle, second
    game::GunHanddle* set = nullptr;
    game::DamageManager* damage = nullptr;
};

/// The rig at `feet` facing +z, writing `hud`.
SniperRig buildSniperRig(engine::Scene& scene, const SniperHud& hud, const engine::Vec3& feet);

}  // namespace content::sniper
