// "GunnerPost": the mounted machine gun in a sandbagged nest at the origin facing +Z over a
// field. The gunner sits behind it; the look pad turns the camera and the gun follows it, the
// Fire button (or the left mouse button, or Return) fires while the heat bar has charge.
// "GunnerTarget" stands 30 ahead on the gun's line, a fuel tank whose blast kills the soldiers
// "Post1".."Post3" within 40 of it; "PostFar" stands 60 from it and 40 from the gun. The
// soldiers' counter starts at 4 ("EnemyLeft"). Aside: a car, a gun truck with its gunner, a
// flak gun with its gunner and a sandbag wall that alerts the soldiers near a hit. Its layout
// constants are what the tests check.
#pragma once

#include <string>
#include <string_view>

#include "combat/CombatNames.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Image;
class Scene;
class SceneRegistry;
class Text;
}  // namespace engine

namespace game {
class TurretFiring;
}  // namespace game

namespace content::gunner {

inline constexpr std::string_view kScene = "GunnerPost";
inline constexpr std::string_view kGun = "Gun";
inline constexpr std::string_view kTarget = "GunnerTarget";
inline constexpr std::string_view kTargetModel = "Fuel Tank";  ///< the target's parent
inline constexpr std::string_view kTargetWreck = "Fuel Tank Wreck";
inline constexpr std::string_view kEnemyCount = "Enemy Count";  ///< the soldiers are its children
inline constexpr std::string_view kFireButton = "FireButton";
inline constexpr std::string_view kHeatBar = "HeatBar";
inline constexpr std::string_view kCar = "Car";
inline constexpr std::string_view kVehicleGunner = game::object::kCarMachineGunner;
inline constexpr std::string_view kTurretGunner = "MachineGunner";
inline constexpr std::string_view kAlertWall = "Alarm Sandbags";

// Where things are (m); the gun stands at the origin facing +Z.
inline constexpr engine::Vec3 kGunAt{0, 1.25f, 0};  ///< the gun object, on its tripod
inline constexpr engine::Vec3 kTargetAt{0, 0, 30};  ///< the fuel tank's foot
inline constexpr engine::Vec3 kPosts[] = {{-9, 0, 36}, {8, 0, 40}, {14, 0, 27}};
/// 60 from the target and 40 from the gun.
inline constexpr engine::Vec3 kPostFar{-35.55f, 0, -18.33f};
inline constexpr int kSoldiers = 4;
inline constexpr engine::Vec3 kCarAt{-18, 0, 20};
inline constexpr engine::Vec3 kTruckAt{20, 0, 22};
inline constexpr engine::Vec3 kFlakAt{26, 0, 6};
inline constexpr engine::Vec3 kAlertWallAt{-7, 0, 16};

/// The yard's mounted gun as a mission brings it along.
struct MountedGun {
    engine::GameObject* root = nullptr;    ///< tripod, gun, gunner, camera, casings, trigger, mode
    engine::GameObject* gun = nullptr;     ///< kGun, with the CharacterStats its alerts send after
    engine::GameObject* gunner = nullptr;  ///< the gunner's root, on layer 1
    engine::GameObject* gunnerModel = nullptr;  ///< its body, with the IK and the animator
    engine::GameObject* camera = nullptr;       ///< the look camera, tagged main
    engine::GameObject* hud = nullptr;          ///< the canvas "HUD"
    engine::GameObject* controls = nullptr;     ///< "Gunner HUD" under it, shown by the mode
    engine::Text* enemyLeft = nullptr;
};

/// The gun on its tripod with the gunner behind it, the look camera, the HUD, the fire trigger
/// and the mounted-gun mode, all but the HUD under a new root `name` at the origin facing +Z
/// (move the root to place the post). Without the nest: that is blocking geometry.
MountedGun buildMountedGun(engine::Scene& scene, const std::string& name);
/// The gun's shot sound on the object of `firing`, and its muzzle flash at `muzzle` under
/// `barrels`, which the recoil and the aim move.
void addGunEffects(engine::Scene& scene, game::TurretFiring& firing, engine::GameObject& barrels,
                   const engine::Vec3& muzzle);
/// The mounted gun's heat bar across the top of `parent` at `top` px, labelled "HEAT": the
/// charge the gun spends as it fires and gets back while it rests (it fires only with one).
engine::Image& addHeatBar(engine::Scene& scene, engine::GameObject& parent, float top = -40);
/// The ring of sandbags round a gun at the origin, open at the back, its wall ahead.
engine::GameObject& buildNest(engine::Scene& scene);

void registerGunnerPost(engine::SceneRegistry& registry);
void buildGunnerPost(engine::Scene& scene);

}  // namespace content::gunner
