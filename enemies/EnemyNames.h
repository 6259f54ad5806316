// The names the enemies share with the scenes and with other folders: soldier animator
// parameters and states, object names that rules key on, the soldiers' layer, the methods
// called by name, and the class names of receivers that live in a folder above this one.
#pragma once

#include <string_view>

#include "missions/MissionNames.h"

namespace game {

namespace soldier {
inline constexpr int kLayer = 15;  ///< soldier roots that carry CharacterStats

// Animator parameters and states of every soldier model.
inline constexpr std::string_view kDead = "Dead";          ///< bool: a crouching soldier's death
inline constexpr std::string_view kDeadAnim = "DeadAnim";  ///< int 1..3: a death in the open
inline constexpr std::string_view kHeadShotDeath = "death_from_back_headshot";  ///< state

// Object names.
inline constexpr std::string_view kBoss = "Boss";  ///< the one soldier a boss mission counts
inline constexpr std::string_view kHead = "Head";  ///< the head hit collider's object
inline constexpr std::string_view kEnemyManager = object::kEnemyManager;  ///< made on first use

/// The body-part hit receiver (combat/): the folders below it find it by its class name.
inline constexpr std::string_view kHitBodyClass = "Hit_Body";
}  // namespace soldier

namespace method {
inline constexpr const char* kAIStateChase = "AI_State_Chase";
}  // namespace method

}  // namespace game
