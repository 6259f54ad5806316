// What the machine yards share: the tank model (hull, turret, barrel, two tracks of wheels on
// wheel colliders, its hit box, wreck and marker) with its drive, aim and gun, the enemy gun
// model with its gunner and trigger, the shell, explosion and smoke effects, and the
// mission's score and level end on the rig's HUD.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class DestroyTank;
class EnemyFireScript;
class EnemyTankController;
class EnemyTankTurret;
class Turret;
}  // namespace game

namespace content::rig {
struct RigHud;
}

namespace content::machines {

inline constexpr int kVehiclePoints = 100;    ///< a destroyed vehicle's points
inline constexpr float kWheelRadius = 0.45f;  ///< m, the drawn wheels and their colliders

/// The effect templates the machines spawn.
struct Effects {
    engine::GameObject* shell = nullptr;      ///< a tank shell
    engine::GameObject* explosion = nullptr;  ///< a fireball with smoke and its sound
    engine::GameObject* smoke = nullptr;      ///< a tank shot's ground smoke
};
Effects buildEffects(engine::Scene& s);
/// A fireball with smoke and its sound, as a template named `name`.
engine::GameObject& buildExplosion(engine::Scene& s, const std::string& name);

struct TankDef {
    std::string name;
    std::string tag = "Untagged";
    int wheels = 7;  ///< a track
    engine::Vec3 at;
    float yaw = 0;  ///< degrees the tank faces
    engine::Color color{0.33f, 0.36f, 0.24f, 1};
};

struct TankParts {
    engine::GameObject* root = nullptr;
    game::EnemyTankController* drive = nullptr;
    game::EnemyTankTurret* aim = nullptr;
    game::EnemyFireScript* gun = nullptr;
    game::DestroyTank* wreck = nullptr;
    engine::GameObject* turret = nullptr;
};

/// A tank under `parent` (may be null) with its drive, turret, gun and sounds, the hit box
/// on the tanks' hit-box layer, its health bar on `hud`'s canvas, its wreck "<name> Wreck"
/// and a HUD marker. The wheel models sit on the ground by the model's offsets.
TankParts buildTank(engine::Scene& s, const TankDef& def, engine::GameObject* parent,
                    const Effects& fx, const rig::RigHud& hud);

struct GunDef {
    std::string name;
    std::string tag = "Untagged";
    engine::Vec3 at;
    engine::Vec3 facing;  ///< the point it faces
    float trigger = 12;   ///< m, the radius of its trigger
};

/// An emplaced gun: its base, shield and barrel on the turning head, the muzzle flash, the
/// gunner (layer 28) behind it, and its trigger on its own object.
game::Turret& buildGun(engine::Scene& s, const GunDef& def, const Effects& fx);

/// The score with the vehicle points, and the level end with its panels.
void addMission(engine::Scene& s, const rig::RigHud& hud);

}  // namespace content::machines
