/*
 * Chooses targets for NPCs by comparing the player's distance with that of the nearest hostile
 * NPC, and passes group move orders on to followers. The player's references are resolved once
 * through the main camera; when that fails they keep their earlier values. Distances are kept in
 * members that each search overwrites, so they describe only the latest caller. Npcs may hold
 * references to destroyed objects, which is why the loops test every entry.
 */
#include "enemies/NPCRegistry.h"

#include <algorithm>

#include "combat/CameraControl.h"
#include "combat/FPSRigidBodyWalker.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/render/Camera.h"

namespace game {

void NPCRegistry::start() {
    const engine::Camera* cam = engine::Camera::main(engine());
    const CameraControl* cc = cam ? cam->gameObject().getComponent<CameraControl>() : nullptr;
    if (!cc || !cc->playerObj) return;
    playerObj = cc->playerObj;
    playerTransform = playerObj;
    FPSWalker = playerObj->getComponent<FPSRigidBodyWalker>();
}

// Factions outside 1 to 3 fight nobody: 1 against 2 is hostile, while 2 against 2 and 0 against 1
// are not.
bool NPCRegistry::hostile(int a, int b) {
    auto valid = [](int f) { return f >= 1 && f <= 3; };
    return valid(a) && valid(b) && a != b;
}

void NPCRegistry::FindClosestTarget(engine::GameObject& npcObj, AIR& npc,
                                    const engine::Vec3& position, float range, int faction) {
    const engine::GameObject* player = playerTransform.get();
    const FPSRigidBodyWalker* w = FPSWalker.get();
    playerDist =
        player ? (position - player->transform().position()).length() : engine::mathf::kInfinity;
    playerDistMod = range;
    // Stance shortens only the range at which the player is noticed, and not once the NPC has
    // heard the player. With range 40 and sneakRangeMod 0.5, a crouched player is noticed within
    // 20 and a prone one within 15.
    if (!npc.heardPlayer && w) {
        if (w->prone)
            playerDistMod = range * npc.sneakRangeMod * kProneSneak;
        else if (w->crouched)
            playerDistMod = range * npc.sneakRangeMod;
    }
    AIR* candidate = nullptr;
    // Starting at range means that, without a candidate, the player is still compared against the
    // full range.
    nearestNpcDist = range;
    for (const engine::Ref<AIR>& ref : Npcs) {
        AIR* other = ref.get();
        if (!other || other == &npc || &other->gameObject() == &npcObj) continue;
        if (!hostile(faction, other->factionNum)) continue;
        NpcDist = (other->transform().position() - position).length();
        if (NpcDist < range && NpcDist < nearestNpcDist) {
            candidate = other;
            nearestNpcDist = NpcDist;
        }
    }
    // huntPlayer overrides faction and distance alike. Otherwise only factions 2 and 3 take the
    // player, who must be strictly nearer than the closest hostile NPC. When neither branch below
    // applies, the NPC keeps the target it had.
    const bool takesPlayer =
        player && (npc.huntPlayer || (faction >= 2 && faction <= 3 && playerDist < playerDistMod &&
                                      playerDist < nearestNpcDist));
    if (takesPlayer) {
        npc.target = playerTransform;
        npc.targetEyeHeight = npc.playerCapsuleHeight() * AIR::kEyeShare;
        // Cleared so that no earlier NPC target remains beside the player.
        npc.TargetAIComponent = nullptr;
    } else if (candidate) {
        npc.TargetAIComponent = candidate;
        npc.target = &candidate->gameObject();
        npc.targetEyeHeight = candidate->eyeHeight;
        npc.lastVisibleTargetPosition =
            candidate->transform().position() + engine::Vec3::up() * candidate->eyeHeight;
    }
}

void NPCRegistry::UnregisterNPC(const AIR* npc) {
    std::erase_if(Npcs, [npc](const engine::Ref<AIR>& r) { return r.get() == npc; });
}

void NPCRegistry::MoveFolowingNpcs(const engine::Vec3& position) {
    bool spoken = false;
    for (const engine::Ref<AIR>& ref : Npcs) {
        AIR* npc = ref.get();
        if (!npc || npc->factionNum != 1 || npc->leadPlayer ||
            !(npc->followPlayer || npc->orderedMove))
            continue;
        npc->GoToPosition(position, true);
        npc->followPlayer = false;
        if (!spoken && (npc->moveToFx1 || npc->moveToFx2)) {
            const bool first = random().value() < 0.5f;
            AIR::Clip line = first ? npc->moveToFx1 : npc->moveToFx2;
            // Falls back to the other clip; the test above ensures that at least one exists, so
            // the line is never null.
            if (!line) line = first ? npc->moveToFx2 : npc->moveToFx1;
            npc->say(line, npc->vocalVol, 0);
            spoken = true;
        }
    }
}

}  // namespace game
