// The rig's weapon definitions: one row per weapon of the inventory (its slot, its model and
// sound, whether the soldier holds it at start, its ammunition, fire and reload values), and
// the builder that hangs them under the weapon pivot's pitching child. A new weapon is a new
// row of kRigWeapons; the README tables the rows.
#pragma once

#include <span>

#include "content/rig/RigPool.h"
#include "engine/audio/Synth.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PlayerWeapons;
}

namespace content::rig {

/// Weapon slots of the rig's inventory: the missions' first weapons reach slot 27.
inline constexpr int kWeaponSlots = 28;
inline constexpr int kGrenadeSlot = 0;  ///< the HUD grenade button throws from here
inline constexpr int kBackupSlot = 1;   ///< empty hands: never dropped, never counted
inline constexpr int kStartWeapon = 3;  ///< "LUGER", in the hands at start
inline constexpr int kRifleSlot = 5;    ///< not held at start; the training ground's pickup
inline constexpr int kSmgSlot = 6;      ///< "MP 40"
inline constexpr int kBowSlot = 7;      ///< "Bow": pooled arrows

/// The shape of a weapon's stand-in model (RigWeaponModels.cpp builds one per kind).
enum class Model {
    Hands,
    Grenade,
    Knife,
    Pistol,
    Revolver,
    DualPistol,
    BoltRifle,
    Smg,
    AssaultRifle,
    BattleRifle,
    Shotgun,
    MachineGun,
    RocketLauncher,
    GrenadeLauncher,
    Bow
};

struct WeaponDef {
    const char* name = "";
    int slot = 0;  ///< in the inventory order [0, kWeaponSlots)
    Model model = Model::Pistol;
    engine::synth::Weapon sound = engine::synth::Weapon::Pistol;
    bool held = false;  ///< carried at start (the firing range hands out every weapon)

    // Ammunition.
    int ammo = 60;             ///< reserve rounds at start
    int bulletsPerClip = 12;   ///< the clip starts full
    int bulletsToReload = 0;   ///< rounds per reload step; 0: the whole clip at once
    int maxAmmo = 240;         ///< reserve limit (pickups)
    int ammoToRefil = 120;     ///< reserve an ammunition pickup sets
    bool doReload = true;      ///< false: shots take from the reserve (grenades, arrows)
    float reloadTime = 1.75f;  ///< s

    // Firing.
    float fireRate = 0.1f;  ///< s between shots
    bool semiAuto = false;
    bool fireModeSelectable = false;
    bool burstAndAuto = false;  ///< the mode cycle runs semi, burst, automatic
    int damage = 20;
    float range = 100;           ///< m
    float shotSpread = 0.01f;    ///< of one pellet (local x and y per unit ahead)
    int projectileCount = 1;     ///< pellets per shot
    int projectile = 0;          ///< pool index of the projectile; 0: raycasts
    float projectileForce = 0;   ///< launch impulse
    bool fireOnRelease = false;  ///< thrown or drawn: fires when the button is let go
    float meleeSwingDelay = 0;   ///< s from swing to hit; 0: not a melee weapon
    bool offhandMelee = true;    ///< the melee button gives a quick strike
    bool unarmed = false;

    // Motion, shells, smoke and light.
    bool pistolSprint = false;  ///< held low when sprinting; recovers in 0.2 s
    int shell = 0;              ///< pool index of its shell; 0: ejects none
    float barrelSmoke = 0;      ///< s of barrel smoke from the shot (above 0.45 s shows)
    bool flashlight = false;
    float zoomFOV = 55;              ///< degrees while aiming
    float kickUp = 7, kickSide = 2;  ///< view kick, degrees
    int tpWeaponAnimType = 0;  ///< the body's pose: 1 melee, 3 pistol, 5 long gun, 6 bow, 7 thrown
};

using engine::synth::Weapon;

inline constexpr WeaponDef kRigWeapons[] = {
    {.name = "Frag Grenade",
     .slot = kGrenadeSlot,
     .model = Model::Grenade,
     .sound = Weapon::Melee,
     .held = true,
     .ammo = 4,
     .bulletsPerClip = 0,
     .maxAmmo = 8,
     .ammoToRefil = 4,
     .doReload = false,
     .fireRate = 1,
     .damage = 0,
     .projectile = kPoolGrenade,
     .projectileForce = 12,
     .fireOnRelease = true,
     .offhandMelee = false,
     .tpWeaponAnimType = 7},
    {.name = "Unarmed",
     .slot = kBackupSlot,
     .model = Model::Hands,
     .sound = Weapon::Melee,
     .held = true,
     .ammo = 0,
     .bulletsPerClip = 0,
     .maxAmmo = 0,
     .ammoToRefil = 0,
     .unarmed = true},
    {.name = "Knife",
     .slot = 2,
     .model = Model::Knife,
     .sound = Weapon::Melee,
     .held = true,
     .ammo = 0,
     .bulletsPerClip = 1,
     .maxAmmo = 0,
     .ammoToRefil = 0,
     .fireRate = 0.45f,
     .damage = 60,
     .range = 1.8f,
     .meleeSwingDelay = 0.18f,
     .offhandMelee = false,
     .tpWeaponAnimType = 1},
    {.name = "LUGER",
     .slot = kStartWeapon,
     .model = Model::Pistol,
     .sound = Weapon::Pistol,
     .held = true,
     .ammo = 32,
     .bulletsPerClip = 8,
     .maxAmmo = 120,
     .ammoToRefil = 90,
     .reloadTime = 1.75f,
     .fireRate = 0.2f,
     .semiAuto = true,
     .damage = 10,
     .shotSpread = 0.012f,
     .pistolSprint = true,
     .shell = kPoolPistolShell,
     .kickUp = 5,
     .tpWeaponAnimType = 3},
    {.name = "Revolver2",
     .slot = 4,
     .model = Model::Revolver,
     .sound = Weapon::Pistol,
     .ammo = 30,
     .bulletsPerClip = 6,
     .maxAmmo = 60,
     .ammoToRefil = 30,
     .reloadTime = 1,
     .fireRate = 0.5f,
     .semiAuto = true,
     .damage = 45,
     .shotSpread = 0.01f,
     .pistolSprint = true,
     .kickUp = 9,
     .tpWeaponAnimType = 3},
    {.name = "K98",
     .slot = kRifleSlot,
     .model = Model::BoltRifle,
     .sound = Weapon::Sniper,
     .ammo = 40,
     .bulletsPerClip = 5,
     .maxAmmo = 80,
     .ammoToRefil = 40,
     .reloadTime = 2.2f,
     .fireRate = 1.2f,
     .semiAuto = true,
     .damage = 90,
     .range = 300,
     .shotSpread = 0.002f,
     .shell = kPoolRifleShell,
     .barrelSmoke = 1.2f,
     .zoomFOV = 30,
     .kickUp = 10,
     .tpWeaponAnimType = 5},
    {.name = "MP 40",
     .slot = kSmgSlot,
     .model = Model::Smg,
     .sound = Weapon::Rifle,
     .ammo = 96,
     .bulletsPerClip = 32,
     .maxAmmo = 192,
     .ammoToRefil = 96,
     .reloadTime = 2,
     .fireRate = 0.1f,
     .damage = 18,
     .shotSpread = 0.02f,
     .shell = kPoolPistolShell,
     .barrelSmoke = 1,
     .kickUp = 4,
     .kickSide = 1.5f,
     .tpWeaponAnimType = 5},
    {.name = "Bow",
     .slot = kBowSlot,
     .model = Model::Bow,
     .sound = Weapon::Melee,
     .ammo = 20,
     .bulletsPerClip = 0,
     .maxAmmo = 40,
     .ammoToRefil = 20,
     .doReload = false,
     .fireRate = 0.8f,
     .damage = 70,
     .projectile = kPoolArrow,
     .projectileForce = 30,
     .fireOnRelease = true,
     .tpWeaponAnimType = 6},
    {.name = "STG",
     .slot = 10,
     .model = Model::AssaultRifle,
     .sound = Weapon::Rifle,
     .ammo = 90,
     .bulletsPerClip = 30,
     .maxAmmo = 180,
     .ammoToRefil = 90,
     .reloadTime = 2.1f,
     .fireRate = 0.09f,
     .semiAuto = true,
     .fireModeSelectable = true,
     .burstAndAuto = true,
     .damage = 24,
     .shotSpread = 0.016f,
     .shell = kPoolRifleShell,
     .barrelSmoke = 1,
     .zoomFOV = 45,
     .kickUp = 5,
     .tpWeaponAnimType = 5},
    {.name = "GrenadeLauncher",
     .slot = 12,
     .model = Model::GrenadeLauncher,
     .sound = Weapon::GrenadeLauncher,
     .ammo = 12,
     .bulletsPerClip = 6,
     .maxAmmo = 24,
     .ammoToRefil = 12,
     .reloadTime = 1,
     .fireRate = 0.8f,
     .semiAuto = true,
     .damage = 0,
     .projectile = kPoolSlug,  // the slug launches itself
     .kickUp = 12,
     .tpWeaponAnimType = 5},
    {.name = "M1Grand",
     .slot = 16,
     .model = Model::BattleRifle,
     .sound = Weapon::Rifle,
     .ammo = 48,
     .bulletsPerClip = 8,
     .maxAmmo = 96,
     .ammoToRefil = 48,
     .reloadTime = 2,
     .fireRate = 0.25f,
     .semiAuto = true,
     .damage = 50,
     .range = 200,
     .shotSpread = 0.006f,
     .shell = kPoolRifleShell,
     .barrelSmoke = 1,
     .zoomFOV = 40,
     .kickUp = 8,
     .tpWeaponAnimType = 5},
    {.name = "Revolver",
     .slot = 20,
     .model = Model::Revolver,
     .sound = Weapon::Pistol,
     .ammo = 36,
     .bulletsPerClip = 6,
     .maxAmmo = 72,
     .ammoToRefil = 36,
     .reloadTime = 1,
     .fireRate = 0.45f,
     .semiAuto = true,
     .damage = 40,
     .shotSpread = 0.01f,
     .pistolSprint = true,
     .kickUp = 8,
     .tpWeaponAnimType = 3},
    {.name = "DualM1911",
     .slot = 23,
     .model = Model::DualPistol,
     .sound = Weapon::Pistol,
     .ammo = 56,
     .bulletsPerClip = 14,
     .maxAmmo = 112,
     .ammoToRefil = 56,
     .reloadTime = 2.2f,
     .fireRate = 0.15f,
     .semiAuto = true,
     .damage = 25,
     .shotSpread = 0.02f,
     .pistolSprint = true,
     .shell = kPoolPistolShell,
     .kickUp = 5,
     .tpWeaponAnimType = 3},
    {.name = "TenchShootGun",
     .slot = 24,
     .model = Model::Shotgun,
     .sound = Weapon::Shotgun,
     .ammo = 36,
     .bulletsPerClip = 6,
     .bulletsToReload = 1,
     .maxAmmo = 60,
     .ammoToRefil = 36,
     .reloadTime = 0.6f,
     .fireRate = 0.9f,
     .semiAuto = true,
     .damage = 14,
     .range = 60,
     .shotSpread = 0.06f,
     .projectileCount = 8,
     .shell = kPoolShotgunShell,
     .barrelSmoke = 1.2f,
     .flashlight = true,
     .kickUp = 12,
     .kickSide = 3,
     .tpWeaponAnimType = 5},
    {.name = "HMG2",
     .slot = 26,
     .model = Model::MachineGun,
     .sound = Weapon::MachineGun,
     .ammo = 200,
     .bulletsPerClip = 100,
     .maxAmmo = 400,
     .ammoToRefil = 200,
     .reloadTime = 3,
     .fireRate = 0.08f,
     .damage = 22,
     .shotSpread = 0.025f,
     .shell = kPoolRifleShell,
     .barrelSmoke = 1.5f,
     .kickUp = 4,
     .kickSide = 2,
     .tpWeaponAnimType = 5},
    {.name = "RPG",
     .slot = 27,
     .model = Model::RocketLauncher,
     .sound = Weapon::Rocket,
     .ammo = 6,
     .bulletsPerClip = 1,
     .maxAmmo = 10,
     .ammoToRefil = 6,
     .reloadTime = 2.5f,
     .fireRate = 1.5f,
     .semiAuto = true,
     .damage = 0,
     .projectile = kPoolRocket,
     .projectileForce = 25,
     .barrelSmoke = 1.5f,
     .zoomFOV = 45,
     .kickUp = 14,
     .tpWeaponAnimType = 5},
};

/// The weapon row named `name`, or null.
const WeaponDef* findWeapon(std::string_view name);

/// Hangs one weapon object per row under `holder` (the pivot's pitching child) and puts it in
/// the inventory's order (sized to kWeaponSlots). A row whose slot is out of range or already
/// taken is logged and left out.
void addWeapons(engine::Scene& scene, engine::GameObject& holder, game::PlayerWeapons& inventory,
                std::span<const WeaponDef> weapons = kRigWeapons);

}  // namespace content::rig
