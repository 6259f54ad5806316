// A soldier's call for help: the soldiers around it are sent after the player, in a kill-all
// mission that allows it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;
class EnemyAI;

class AlliesBehavior : public engine::Behaviour<AlliesBehavior> {
public:
    engine::Ref<EnemyAI> enAI_main;

    void Init();
    /// Alerts every soldier with a body-part collider within `range` units towards `player`
    /// (once per collider), only in a kill-all mission that does not forbid it.
    void AlertEveryoneInsideRangeTowardsPlayer(float range, CharacterStats* player);
    void AlertAllies() {}                      ///< does nothing
    void AlertEveryoneInsideRange(float) {}    ///< does nothing
};

}  // namespace game
