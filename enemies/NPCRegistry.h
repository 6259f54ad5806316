// The registry of the second NPC kind's characters on the "NPC Manager" object: it picks each
// NPC's closest hostile target and relays the player's group move orders.
#pragma once

#include <string_view>
#include <vector>

#include "enemies/AIR.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class FPSRigidBodyWalker;

class NPCRegistry : public engine::Behaviour<NPCRegistry> {
public:
    static constexpr std::string_view kObjectName = "NPC Manager";
    static constexpr float kProneSneak = 0.75f;  ///< further share of the sneak range, prone

    std::vector<engine::Ref<AIR>> Npcs;  ///< entries may be gone
    engine::Ref<engine::GameObject> playerObj;
    engine::Ref<engine::GameObject> playerTransform;
    engine::Ref<FPSRigidBodyWalker> FPSWalker;
    float nearestNpcDist = 0, NpcDist = 0, playerDist = 0, playerDistMod = 0;

    void start() override;

    /// True when factions `a` and `b` fight each other; only 1, 2 and 3 have hostiles.
    static bool hostile(int a, int b);
    /// Gives `npc` its closest target within `range` of `position`: the player or a hostile NPC.
    void FindClosestTarget(engine::GameObject& npcObj, AIR& npc, const engine::Vec3& position,
                           float range, int faction);
    /// Removes every entry of `npc`.
    void UnregisterNPC(const AIR* npc);
    /// Sends every following faction-1 NPC that does not lead the player to `position`; the
    /// first with a line says it.
    void MoveFolowingNpcs(const engine::Vec3& position);
};

}  // namespace game
