/*
 * Holds what the on-foot missions share: their starts, the calls that build them, and helpers for
 * briefing poses, prop culling and spawn points. placeStarts fills in the world's definition,
 * while the others work on a World whose environment already stands.
 */
#include "content/world/Env1Missions.h"

#include <string>

#include "content/missions/MissionRoot.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "content/world/Env1MissionKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace content::world::env1 {

using namespace engine;

// Indices are the director's entries, not mission numbers: mission 14 is entry 13, yet mission 10
// is entry 10. Must run after env1Def lays out its row of 20, which would overwrite these.
void placeStarts(std::array<Place, 20>& starts) {
    starts[1] = {kTutorialStart, 0};
    starts[10] = {kVillageStart, 90};
    starts[13] = {kFarmStart, 90};
    starts[size_t(kHeliEntry)] = {kHeliPad, 0};
}

void buildMissions(World& w) {
    buildTutorial(w);
    buildVillageHold(w);
    buildFarmBoss(w);
    buildHeliRide(w);
}

std::vector<std::vector<missions::BriefingPose>> briefingPoses(
    const World& w, std::initializer_list<BriefingShot> shots) {
    std::vector<std::vector<missions::BriefingPose>> out;
    for (const BriefingShot& shot : shots) {
        out.push_back({w.pose(shot.eye, shot.eyeLift, shot.area, shot.lookLift)});
    }
    return out;
}

void addPropCulling(World& w, GameObject& root) {
    std::vector<GameObject*> props;
    // A group that is not found is skipped. The list is a snapshot, so props added later are not
    // in it.
    for (const char* group : {kVillageProps, kFarmProps})
        if (GameObject* g = w.env.findChild(group))
            for (size_t i = 0; i < g->childCount(); ++i)
                props.push_back(g->child(i));
    w.addLackFixer(root, std::move(props));
}

// The pose is set in world terms, so a raised parent such as a spawn zone does not lift the point.
GameObject& spawnPoint(World& w, GameObject& parent, const std::string& name, Vec2 at, float yaw) {
    GameObject& g = w.scene.create(name, &parent);
    g.transform().setPositionAndRotation(w.ground(at), Quat::euler(0, yaw, 0));
    return g;
}

}  // namespace content::world::env1
