// The animator controllers of the rig's weapons, made in code. The weapon object's own
// animator answers the inventory's and the sprint's triggers by moving its "Sprint" child; the
// model's animator answers the firing and reload triggers by moving its "Model" child, so the
// sights (the weapon object), the roll (the model's parent) and the clips never write the same
// transform.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace content::rig {

inline constexpr std::string_view kSprintPart = "Sprint";  ///< child of the weapon object
inline constexpr std::string_view kModelPart = "Model";    ///< child of the weapon mesh

/// Triggers of the weapon object's animator.
inline constexpr std::array<std::string_view, 6> kHolderTriggers = {
    "Sprinting", "SprintingReverse", "SprintBack", "Switch", "SwitchReverse", "IdleForward"};
/// Triggers of the model's animator.
inline constexpr std::array<std::string_view, 11> kModelTriggers = {
    "Ready", "Neutral", "Fire", "Fire2", "Reload", "ReloadBetween", "ReloadEnd", "Pull",
    "Melee", "MeleeSwingLeft", "MeleeSwingRight"};

/// Lowered and turned while sprinting, dropped out of view on a switch, raised on its return.
/// `pistol`: held low and close instead of across the chest.
std::shared_ptr<const engine::AnimatorController> holderController(bool pistol);
/// Kicks back on a shot (left or right hand for "Fire2" and "Fire"), dips and tilts for a
/// reload lasting about `reloadTime`, swings for melee, draws back on a pull.
std::shared_ptr<const engine::AnimatorController> modelController(float reloadTime);
/// The spinning barrel cluster: one looping turn about its forward axis each `period` s.
std::shared_ptr<const engine::AnimatorController> spinController(float period);

}  // namespace content::rig
