// The names the dog and the hostages share with their scenes: the clips of their clip players,
// the sounds they ask the sound facade for, and the methods called by name.
#pragma once

#include <string_view>

namespace game::companion {

// Clips of the dog's and the hostages' clip players.
inline constexpr std::string_view kIdle = "Idled";
inline constexpr std::string_view kRun = "Run";
inline constexpr std::string_view kWalk = "Walk";
inline constexpr std::string_view kAttack = "Attack";
inline constexpr std::string_view kDeath = "Death01";
inline constexpr std::string_view kLyingDown = "Lying Down";  ///< the injured hostage's clip

// The sound facade's effects.
inline constexpr std::string_view kGoSound = "GoGoSoundEffect";
inline constexpr std::string_view kBarkSound = "DogBarkSoundEffect";
inline constexpr std::string_view kBiteSound = "EnemyDogBiteSoundEffect";

/// The key that heals an injured hostage at once, in debug builds.
inline constexpr std::string_view kHealKey = "G";

}  // namespace game::companion
