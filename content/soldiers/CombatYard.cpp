#include "content/soldiers/CombatYard.h"

#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace content::soldiers {

using engine::Vec3;

CoverWall backWall() {
    // Forward +z, away from the player: he stands behind it, so its back slots are the ones
    // that put the wall between him and the soldiers beyond it.
    return {.name = "Back Wall",
            .at = {0, 0, kBackWallDistance},
            .size = {8, 1, 0.5f},
            .yaw = 0,
            .front = {{-1.5f, 0, -kSlotStandOff}, {1.5f, 0, -kSlotStandOff}},
            .back = {{-kBackSlotGap, 0, kSlotStandOff},
                     {0, 0, kSlotStandOff},
                     {kBackSlotGap, 0, kSlotStandOff}}};
}

CoverWall farWall() {
    // Opposite "Open Soldier", 6 from the player: 21 from the soldier, farther than its target.
    return {.name = "Far Wall",
            .at = {5.796f, 0, -1.553f},
            .size = {4, 1.2f, 0.5f},
            .yaw = 75,
            .front = {{-1, 0, kSlotStandOff}, {1, 0, kSlotStandOff}},
            .back = {{-1, 0, -kSlotStandOff}, {1, 0, -kSlotStandOff}}};
}

namespace {

void build(engine::Scene& s) {
    buildYard(s, kCombatYardSize);
    rig::addObjectPool(s);  // shells, marks, pooled sounds, grenades
    buildCoverWall(s, backWall());
    buildCoverWall(s, farWall());
    skipBriefing();

    const engine::GameObject& enemy = buildSoldierTemplate(s, Side::Enemy);
    for (const Post& p : {kOpenSoldier, kCoverC, kCoverD})
        placeSoldier(s, enemy, p.name, p.at, {});
    placePlayer(s, {}, 0, false);
}

}  // namespace

void registerCombatYard(engine::SceneRegistry& registry) {
    registry.add(kCombatYard, build);
}

}  // namespace content::soldiers
