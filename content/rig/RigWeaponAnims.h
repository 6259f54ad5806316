// The animator controllers of the rig's weapons, made in code. The weapon object's animator
// answers every trigger the weapon and the inventory set: its base layer moves the "Sprint"
// child for the sprint and switch poses, its second layer the "Model" part for shots,
// reloads, melee and pulls. So the sights (the weapon object), the roll (the mesh between
// them) and the clips never write the same transform.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace content::rig {

inline constexpr std::string_view kSprintPart = "Sprint";  ///< child of the weapon object
inline constexpr std::string_view kModelPart = "Model";    ///< child of the weapon mesh

/// Triggers of the base (holder) layer.
inline constexpr std::array<std::string_view, 6> kHolderTriggers = {
    "Sprinting", "SprintingReverse", "SprintBack", "Switch", "SwitchReverse", "IdleForward"};
/// Triggers of the model layer.
inline constexpr std::array<std::string_view, 11> kModelTriggers = {
    "Ready",     "Neutral", "Fire",  "Fire2",          "Reload",         "ReloadBetween",
    "ReloadEnd", "Pull",    "Melee", "MeleeSwingLeft", "MeleeSwingRight"};

/// Lowered and turned while sprinting (`pistol`: held low and close instead of across the
/// chest), dropped out of view on a switch, raised on its return; kicks back on a shot (left
/// or right hand for "Fire2" and "Fire"), dips and tilts for a reload lasting about
/// `reloadTime`, swings for melee, draws back on a pull.
std::shared_ptr<const engine::AnimatorController> weaponController(bool pistol, float reloadTime);
/// The spinning barrel cluster: one looping turn about its forward axis each `period` s.
std::shared_ptr<const engine::AnimatorController> spinController(float period);

}  // namespace content::rig
