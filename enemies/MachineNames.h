// The names the machines (tanks, guns, vehicles and the helicopter) share with the scenes:
// the tank models told apart by name or tag, the gun identities, the layers they test and the
// methods called by name.
#pragma once

#include <string_view>

namespace game {

namespace machine {
// Tank models: the object name is tested first, then the tags.
inline constexpr std::string_view kTankName = "Tank";
inline constexpr std::string_view kRussianTank = "EnemyRussianTank";
inline constexpr std::string_view kRussianTank2 = "EnemyRussianTank2";
inline constexpr std::string_view kAmericanTank = "EnemyAmericanTank";
inline constexpr std::string_view kAmericanTank2 = "EnemyAmericanTank2";

// Gun identities: two names and one tag; any other turret is a plain gun.
inline constexpr std::string_view kTankGun = "TankGun";
inline constexpr std::string_view kB11 = "b-11";
inline constexpr std::string_view kFlak88 = "Flak88";  ///< tag

inline constexpr std::string_view kRpg = "RPG";  ///< the launcher whose blast throws no wreck

inline constexpr int kWreckLayer = 1;  ///< wrecks and thrown-up turrets
inline constexpr int kTankHitBoxLayer = 17;
inline constexpr int kCarLayer = 27;
inline constexpr int kGunnerLayer = 28;
}  // namespace machine

namespace method {
inline constexpr const char* kZeroTorque = "ZeroTorque";
inline constexpr const char* kUpdateTarget = "UpdateTarget";
inline constexpr const char* kTurretBulletHit = "BulletHit";
inline constexpr const char* kDeactiveObj = "DeactiveObj";
inline constexpr const char* kResetBar = "ResetBar";
inline constexpr const char* kDisableCameraControl = "DisableCameraControl";
// The sound-effects facade's machine sounds.
inline constexpr const char* kRPGBlastEffect = "RPGBlastEffect";
inline constexpr const char* kDestroy1Effect = "Destroy1Effect";
}  // namespace method

}  // namespace game
