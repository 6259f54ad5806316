// The attachments on the rig's weapons: for each upgrade weapon index (0..10) that the rig
// carries, a muzzle, grip, clip and sight with the standard parts they replace, held by the
// rig's WeaponUpdateInScene, which fits what the player bought 0.2 s after the scene starts.
#pragma once

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class WeaponUpdateInScene;
}

namespace content::rig {

inline constexpr int kUpgradeWeapons = 11;
/// The rig weapon (by name, a row of the weapons table) at each upgrade weapon index; null
/// where the rig carries none. Index 1 is a pair: its second weapon takes position 2.
inline constexpr const char* kUpgradeWeaponNames[kUpgradeWeapons] = {
    nullptr, "Pistol", nullptr, nullptr, nullptr, "Assault Rifle",
    nullptr, nullptr,  nullptr, nullptr, nullptr,
};

/// The rig's fitting on the weapon root `weapons`: every weapon under `pivot` named in
/// kUpgradeWeaponNames gets its parts.
game::WeaponUpdateInScene& addAttachments(engine::Scene& s, engine::GameObject& weapons,
                                          engine::GameObject& pivot);
/// The parts of one weapon (its stand-in mesh "Mesh" gives the size), at upgrade index
/// `index` (and, for index 1, position 2 when `second`) of the fitting's arrays.
void addWeaponAttachments(engine::Scene& s, game::WeaponUpdateInScene& fitting,
                          engine::GameObject& weapon, int index, bool second = false);

}  // namespace content::rig
