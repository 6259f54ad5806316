// A soldier's sight: the characters inside its trigger sphere. For now the tracked list and
// the friendly soldier's release of a shot enemy; the triggers and the target pick come with
// the soldier AI.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;
class EnemyAI;

class EnemySightSphere : public engine::Behaviour<EnemySightSphere> {
public:
    engine::Ref<EnemyAI> enAI;                                 ///< the soldier, filled at init
    engine::Ref<CharacterStats> charStats;                     ///< its stats, filled at init
    std::vector<engine::Ref<CharacterStats>> trackingTargets;  ///< no duplicates

    void Init();
    /// Stops tracking the soldier whose body part `other` is (when it is one) and drops the
    /// sphere's soldier's current target, whatever it was.
    void RemoveFromPlayerSoldier(engine::GameObject* other);
};

}  // namespace game
