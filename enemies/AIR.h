// A character of the second NPC kind. For now its faction and the follow-on-use command the
// player rig gives it; its senses, moves and weapon come with the NPC AI.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class AIR : public engine::Behaviour<AIR> {
public:
    static constexpr float kCommandInterval = 0.5f;  ///< s between two accepted commands

    int factionNum = 1;        ///< 1, 2 or 3; each faction is hostile to the other two
    bool followOnUse = false;  ///< accepts the player's commands
    bool leadPlayer = false;   ///< ignores group move orders
    bool followPlayer = false;
    bool orderedMove = false;  ///< on a move ordered by the player
    float commandedTime = -16;
    engine::Vec3 startPosition, moveTarget;

    static void reflect(engine::Reflector<AIR>& r) { r.method("CommandNPC", &AIR::CommandNPC); }

    /// The player's use action: a following NPC stays where it is, any other follows.
    void CommandNPC();
    /// A group move order: walk to `position` and stop following.
    void GoToPosition(const engine::Vec3& position);
};

}  // namespace game
