// What the missions of "Env-2" share: spawn points on the ground facing a point, the briefing
// camera's poses looking at a place, and the renderer culling round the player.
#pragma once

#include <string>
#include <vector>

#include "content/missions/MissionBriefing.h"
#include "content/world/MissionScene.h"

namespace content::world::env2 {

/// Spawn points "<name>_<i>" under `parent` on the ground at `at`, each facing `facing`.
std::vector<engine::GameObject*> spawnPoints(World& w, engine::GameObject& parent,
                                             const std::string& name,
                                             const std::vector<engine::Vec2>& at,
                                             engine::Vec2 facing);
/// One briefing pose a line: the camera `lift` m up at `from` (x, z), looking at `look`.
std::vector<std::vector<missions::BriefingPose>> lookAt(
    const World& w, const std::vector<std::pair<engine::Vec2, engine::Vec2>>& fromLook, float lift);
/// The on-foot renderer culling: the town's trees (culled) and buildings (under "Static",
/// left alone) round the rig's player, on an object "LackFixer" of its own under `root`.
void addLackFixer(World& w, engine::GameObject& root);

void buildMission4(World& w);
void buildMission7(World& w);
void buildMission17(World& w);
void buildMission20(World& w);

}  // namespace content::world::env2
