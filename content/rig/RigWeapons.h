// The rig's weapon definitions: one row per weapon of the inventory (its slot, whether the
// soldier holds it at start, its ammunition and its stand-in mesh), and the builder that hangs
// them under the weapon pivot. A new weapon is a new row of kRigWeapons.
#pragma once

#include <span>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PlayerWeapons;
}

namespace content::rig {

/// Weapon slots of the rig's inventory (the pickup labels name slots 3, 5, 6 and 10).
inline constexpr int kWeaponSlots = 11;
inline constexpr int kStartWeapon = 1;  ///< the pistol in the hands
inline constexpr int kRifleSlot = 5;    ///< not held at start; a pickup gives it

struct WeaponDef {
    const char* name = "";
    int slot = 0;  ///< in the inventory order [0, kWeaponSlots)
    bool held = false;
    int ammo = 60;            ///< reserve rounds at start
    int bulletsPerClip = 12;  ///< the clip starts full
    int maxAmmo = 240;        ///< reserve limit (pickups)
    int ammoToRefil = 120;    ///< reserve an ammunition pickup sets
    int tpAnimType = 0;       ///< the body's pose: 3 pistol, 5 long gun (tpWeaponAnimType)
    engine::Color color{};    ///< of the stand-in box
    engine::Vec3 size{};      ///< m, the stand-in box
};

inline constexpr WeaponDef kRigWeapons[] = {
    {.name = "Pistol",
     .slot = kStartWeapon,
     .held = true,
     .tpAnimType = 3,
     .color = {0.2f, 0.2f, 0.22f, 1},
     .size = {0.035f, 0.06f, 0.18f}},
    {.name = "K98",
     .slot = kRifleSlot,
     .tpAnimType = 5,
     .color = {0.4f, 0.28f, 0.16f, 1},
     .size = {0.04f, 0.06f, 0.7f}},
};

/// Hangs one weapon object per row under `pivot` and puts it in the inventory's order
/// (sized to kWeaponSlots). A row whose slot is out of range or already taken is logged and
/// left out.
void addWeapons(engine::Scene& scene, engine::GameObject& pivot, game::PlayerWeapons& inventory,
                std::span<const WeaponDef> weapons = kRigWeapons);

}  // namespace content::rig
