// What the east missions of Env-2 share: places relative to a post, briefing poses looking at
// a mission's area, spawn points on the ground, the enemy gun trucks whose gunners the gunner
// counter counts, and the two-counter gate that completes a mission once both are done.
#pragma once

#include <string>

#include "content/missions/MissionBriefing.h"
#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace game {
class EnemyCount;
class EnemyCount1;
}  // namespace game

namespace content::world {
struct World;
}

namespace content::world::env2east {

/// The point `right` m to the right and `forward` m ahead of `at` facing `yaw` degrees.
engine::Vec2 ahead(const engine::Vec2& at, float yaw, float right, float forward);

/// A briefing pose at `from`, `lift` m above the ground, looking at `at`, `atLift` m up.
missions::BriefingPose lookPose(const World& w, const engine::Vec2& from, float lift,
                                const engine::Vec2& at, float atLift = 1);

/// An empty object on the ground at `at` under `parent`, facing `towards`.
engine::GameObject& groundPoint(World& w, const std::string& name, engine::GameObject* parent,
                                const engine::Vec2& at, const engine::Vec2& towards);

/// A gun truck parked at `at` facing `towards`: a van with a `Turret` on a roof mount and its
/// gunner "CarMachineGunner" (layer 28) behind it, under `parent` (the gunner counter's object:
/// its direct children are what it counts).
engine::GameObject& gunTruck(World& w, engine::GameObject& parent, const std::string& name,
                             const engine::Vec2& at, const engine::Vec2& towards);

/// Each counter's marker list holds the object the other switches on when its own check
/// fails, so that whichever finishes second completes the mission (a done mark shows only
/// while its panel does). The markers go under `root`, off.
void gateTogether(engine::Scene& s, engine::GameObject& root, game::EnemyCount& soldiers,
                  game::EnemyCount1& gunners);

}  // namespace content::world::env2east
