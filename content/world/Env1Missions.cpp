#include "content/world/Env1Missions.h"

#include <string>

#include "content/missions/MissionRoot.h"
#include "content/world/Env1Layout.h"
#include "content/world/Env1Map.h"
#include "content/world/Env1MissionKit.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "missions/LackFixer.h"

namespace content::world::env1 {

using namespace engine;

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
        const Vec3 eye = w.ground(shot.eye, shot.eyeLift);
        const Vec3 look = w.ground(shot.area, shot.lookLift);
        out.push_back({{eye, Quat::lookRotation(look - eye)}});
    }
    return out;
}

void addPropCulling(World& w, GameObject& root) {
    GameObject& obj = w.scene.create("LackFixer", &root);  // its own: a short list removes it
    auto& fixer = obj.addComponent<game::LackFixer>();
    fixer.Player = w.control.player;
    fixer.RunLackFixer = true;
    for (const char* group : {kVillageProps, kFarmProps})
        if (GameObject* g = w.env.findChild(group))
            for (size_t i = 0; i < g->childCount(); ++i)
                fixer.CombineObjs.emplace_back(g->child(i));
    if (fixer.CombineObjs.size() < size_t(game::LackFixer::kMinEntries))
        w.scene.engine().log().warning("Env-1: {0} has too few props to cull", root.name());
}

GameObject& spawnPoint(World& w, GameObject& parent, const std::string& name, Vec2 at, float yaw) {
    GameObject& g = w.scene.create(name, &parent);
    g.transform().setPositionAndRotation(w.ground(at), Quat::euler(0, yaw, 0));
    return g;
}

}  // namespace content::world::env1
