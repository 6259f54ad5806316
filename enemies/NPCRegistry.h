// The registry of the second NPC kind's characters on the "NPC Manager" object. For now the
// list and the group move order the player rig gives.
#pragma once

#include <vector>

#include "enemies/AIR.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class NPCRegistry : public engine::Behaviour<NPCRegistry> {
public:
    static constexpr std::string_view kObjectName = "NPC Manager";

    std::vector<engine::Ref<AIR>> Npcs;  ///< entries may be gone

    /// Sends every following faction-1 NPC that does not lead the player to `position`.
    void MoveFolowingNpcs(const engine::Vec3& position);
};

}  // namespace game
