// The placeholder animations of the player's body, made in code: the body's controller
// (movement by "MoveState" and "ForwardSpeed" on the base layer, the arms by "ArmsState" and
// "WeaponType" on layer 1, the off-hand throw on layer 2) and the third-person pistol's
// slide and magazine.
#pragma once

#include <memory>

#include "engine/anim/AnimatorController.h"

namespace content::rig {

/// Every parameter the body takes; plays on the mannequin of RigBody.h (bones named as in
/// engine::Avatar::standard).
std::shared_ptr<const engine::AnimatorController> bodyController();
/// Triggers "Fire", "Reload" and "Idle": the slide ("Slide") kicks back, the magazine
/// ("Magazine") drops out and back in.
std::shared_ptr<const engine::AnimatorController> tpPistolController();

}  // namespace content::rig
