// "DogYard": the player at the origin facing +z with the dog rig, the dogs 1.5 m to his left, a
// little ahead. "Enemies" counts its two soldiers: "Dog Target" 8 ahead and "Guard" 14 ahead and 12
// to the right (inside the dog's sight, outside its angle), both facing away and still; "Tame
// Soldier", whom the dog never goes for, stands apart 7 ahead and 2 to the left.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {
class SceneRegistry;
}

namespace content::dog {

inline constexpr const char* kDogYard = "DogYard";
inline constexpr float kDogYardSize = 80;  ///< m across
inline constexpr const char* kEnemies = "Enemies";
inline constexpr const char* kDogTarget = "Dog Target";
inline constexpr const char* kGuard = "Guard";
inline constexpr const char* kTameSoldier = "Tame Soldier";
/// 1.5 m to his left and a little ahead, where he sees it.
inline constexpr engine::Vec3 kDogsAt{-1.5f, 0, 3.5f};
inline constexpr engine::Vec3 kDogTargetAt{0, 0, 8};
inline constexpr engine::Vec3 kGuardAt{12, 0, 14};
inline constexpr engine::Vec3 kTameAt{-2, 0, 7};

void registerDogYard(engine::SceneRegistry& registry);

}  // namespace content::dog
