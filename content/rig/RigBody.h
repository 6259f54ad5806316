// The player's visible body: a jointed mannequin (helmet, vest, arms, legs, hands, boots;
// about 1.8 m) on the bone objects of a standard avatar, with its animator, and the
// third-person weapon models "<weapon> TP" of the rig's weapons on its hands and chest.
#pragma once

#include <span>
#include <string>

#include "content/rig/RigWeapons.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class PlayerCharacter;
class FPSRigidBodyWalker;
}  // namespace game

namespace content::rig {

inline constexpr const char* kBodyAvatar = "PlayerSoldier";
inline constexpr const char* kTpWeaponModels = "TP Weapons";  ///< the ThirdPersonWeapons object
inline constexpr float kBodyHeight = 1.83f;  ///< m, feet to helmet top in the rest pose

/// The name of a weapon's third-person model.
std::string tpModelName(const WeaponDef& def);

/// The mannequin under `body` (its feet at the object's origin, facing +Z) with an animator
/// playing bodyController().
void addMannequin(engine::Scene& scene, engine::GameObject& body);

/// The ThirdPersonWeapons object under `body`: a record per slot of kWeaponSlots, a model for
/// each row of `weapons`.
void addTpWeapons(engine::Scene& scene, engine::GameObject& body,
                  std::span<const WeaponDef> weapons = kRigWeapons);

/// The body's placement for this mannequin: the offsets below the player's centre that put
/// the feet on the ground in each of the walker's stances; the copy plays the body's
/// controller.
void fitBody(game::PlayerCharacter& pc, const game::FPSRigidBodyWalker& walker);

}  // namespace content::rig
