#include "enemies/NPCRegistry.h"

namespace game {

void NPCRegistry::MoveFolowingNpcs(const engine::Vec3& position) {
    for (const engine::Ref<AIR>& npc : Npcs)
        if (npc && npc->factionNum == 1 && !npc->leadPlayer &&
            (npc->followPlayer || npc->orderedMove))
            npc->GoToPosition(position);
}

}  // namespace game
