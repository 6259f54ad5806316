// The soldier templates, enemy and friendly: the root with the AI, its body and behaviours,
// the sight sphere, the weapon manager with one rifle, the body-part hit colliders, the
// after-death capsules, the HUD marker and a weapon pickup. Scenes clone them.
#pragma once

#include "content/soldiers/SoldierModel.h"

namespace engine {
class Engine;
}

namespace content::soldiers {

inline constexpr const char* kEnemyTemplate = "Enemy Soldier";
inline constexpr const char* kFriendlyTemplate = "Friendly Soldier";
inline constexpr const char* kMeleeTemplate = "Melee Soldier";
inline constexpr const char* kProtectedTemplate = "Protected Soldier";
inline constexpr const char* kKnife = "Knife Blade";  ///< the melee soldier's weapon model
inline constexpr const char* kSight = "Sight";
inline constexpr const char* kWeapons = "Weapons";
inline constexpr const char* kWeaponHolder = "Weapon Holder";
inline constexpr const char* kVoice = "Voice";
inline constexpr const char* kHud = "HUD";
inline constexpr float kSightRadius = 20;       ///< units
inline constexpr float kCapsuleRadius = 0.18f;  ///< m: inside the body parts, so shots meet them
inline constexpr float kCapsuleHeight = 1.5f;   ///< m, below the head
inline constexpr float kMeleeStoppingDistance = 1.5f;  ///< units: nearer, the blows start

/// Builds the template of `side`; clone it with Engine::instantiate.
engine::GameObject& buildSoldierTemplate(engine::Scene& s, Side side);
/// The enemy that fights with a knife: it runs up to its target and strikes, each blow
/// landing on its clip's "EnableMeeleAttack" event; it never shoots.
engine::GameObject& buildMeleeTemplate(engine::Scene& s);
/// The friendly soldier the player protects: name its clones "Soldier (Player)". Its shots
/// turn enemies on it but do them no harm.
engine::GameObject& buildProtectedTemplate(engine::Scene& s);
/// The weapon pickup a template shows where the soldier dies, built beside it and off.
engine::GameObject& buildWeaponPickup(engine::Scene& s, engine::GameObject& soldier);

}  // namespace content::soldiers
