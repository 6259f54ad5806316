// The soldier animator, built in code: every parameter and state the soldier AI names,
// locomotion and crouch picked by "Forward" and "Stance", the deaths, the search look, the
// jump across a link with its landing, and an upper-body layer that carries the rifle and
// runs the aiming IK pass; the melee soldier's variant swings a knife there instead.
#pragma once

#include <memory>
#include <string_view>

#include "engine/anim/AnimatorController.h"

namespace content::soldiers {

inline constexpr const char* kBaseLayer = "Base Layer";
inline constexpr const char* kUpperBodyLayer = "UpperBody";
// Base-layer states.
inline constexpr const char* kIdle = "Idle";
inline constexpr const char* kWalk = "Walk";
inline constexpr const char* kRun = "Run";
inline constexpr const char* kCrouchIdle = "CrouchIdle";
inline constexpr const char* kCrouchWalk = "CrouchWalk";
inline constexpr const char* kAir = "Air";
inline constexpr const char* kLand = "Land";
inline constexpr const char* kDeathCrouch = "DeathCrouch";
/// "Death1".."Death3", entered on "DeadAnim" 1..3.
inline constexpr const char* kDeathPrefix = "Death";

/// Where "Forward" and "Stance" split the locomotion states.
inline constexpr float kMovingForward = 0.1f, kRunningForward = 0.55f, kCrouchStance = 0.5f;

/// Upper-body state of the melee soldier's knife blow, and its timing.
inline constexpr const char* kBlow = "Blow";
inline constexpr float kBlowLength = 0.8f;  ///< s a swing
inline constexpr float kBlowHit = 0.5f;     ///< s into the swing: "EnableMeeleAttack"

std::shared_ptr<const engine::AnimatorController> soldierController();
/// The same graph with the knife's upper body: its blow clip carries "EnableMeeleAttack".
std::shared_ptr<const engine::AnimatorController> meleeSoldierController();
/// The clip of the soldier graph's state `state` in the layer `layer` (kBaseLayer or
/// kUpperBodyLayer: "Carry", "Aim", "Fire"), for other characters wearing the mannequin;
/// null for a state the graph has not. Its bone paths start at "Model".
std::shared_ptr<const engine::AnimationClip> soldierClip(std::string_view layer,
                                                         std::string_view state);

}  // namespace content::soldiers
