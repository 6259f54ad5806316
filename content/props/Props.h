// The damageable props as content dresses them: a barrel (a metal drum that explodes, with its
// blast sound), a crate (planks that break into splinters), a land mine (a flat charge with its
// detecting child) and a hanging lantern that drops. Scenes and the object pool share them.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::props {

inline constexpr float kBarrelRadius = 0.3f, kBarrelHeight = 0.9f;  ///< m
inline constexpr float kCrateSize = 1;                              ///< m a side
inline constexpr float kMineDetection = 1;   ///< m: radius of the mine's detecting trigger
inline constexpr float kLanternSize = 0.3f;  ///< m across

/// Makes `g` a barrel: its centre at its origin, tagged metal, on the props' layer, with its
/// explosive (pool entry `poolIndex`, 0 when placed) and its blast sound; `tint` varies it.
void dressBarrel(engine::Scene& s, engine::GameObject& g, int poolIndex = 0, float tint = 1);
/// A barrel standing with its base at `base`.
engine::GameObject& barrel(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                           float tint = 1);
/// A wooden crate resting with its base at `base`, breaking into splinters with a crack.
engine::GameObject& crate(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                          float tint = 1);
/// A mine lying at `base`, there with `spawnChance`.
engine::GameObject& mine(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                         float spawnChance);
/// A lantern hanging with its centre at `centre`, falling when shot or knocked.
engine::GameObject& lantern(engine::Scene& s, const std::string& name, const engine::Vec3& centre);
/// An arrow stuck in `target` at its local point `local`, collectable, that drops when the
/// target breaks.
engine::GameObject& stuckArrow(engine::Scene& s, engine::GameObject& target,
                               const engine::Vec3& local, const engine::Vec3& localEuler);

}  // namespace content::props
