// A soldier's call for help: the soldiers around it are sent after the player. For now the
// alert that hits and kills raise; the kill-all mission controller that permits it comes
// with the missions, and until then nobody is alerted.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class AlliesBehavior : public engine::Behaviour<AlliesBehavior> {
public:
    /// Alerts every soldier with a body-part collider within `range` units towards `player`,
    /// only in a kill-all mission whose controller allows it (none exists yet: no effect).
    void AlertEveryoneInsideRangeTowardsPlayer(float range, CharacterStats* player);
};

}  // namespace game
