// What "Env-1"'s on-foot missions share: the briefing camera's poses over a mission's area,
// the culling of the loose props, and the builders of each mission's root.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "content/missions/MissionBriefing.h"
#include "content/world/MissionScene.h"

namespace content::world::env1 {

/// One pose group a line: the briefing camera at `eye` (m above the ground under it) looking
/// at the ground `lookLift` m above `area`.
struct BriefingShot {
    engine::Vec2 eye;
    float eyeLift = 12;
    engine::Vec2 area;
    float lookLift = 1;
};
std::vector<std::vector<missions::BriefingPose>> briefingPoses(
    const World& w, std::initializer_list<BriefingShot> shots);

/// The on-foot culling on an object of its own under `root`: the loose props of the village
/// and the farm round the player.
void addPropCulling(World& w, engine::GameObject& root);

/// A spawn point "name" on the ground at `at`, facing `yaw`, under `parent`.
engine::GameObject& spawnPoint(World& w, engine::GameObject& parent, const std::string& name,
                               engine::Vec2 at, float yaw);

void buildTutorial(World& w);     ///< mission 2
void buildVillageHold(World& w);  ///< mission 10
void buildFarmBoss(World& w);     ///< mission 14
void buildHeliRide(World& w);     ///< mission 18

}  // namespace content::world::env1
