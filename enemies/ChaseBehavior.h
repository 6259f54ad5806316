// A soldier's chase: after its target, or to where it was last seen, and a new search for
// the player once the soldier has waited there.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class EnemyAI;

class ChaseBehavior : public engine::Behaviour<ChaseBehavior> {
public:
    static constexpr float kSearchRadius = 2;   ///< units from the last known position
    static constexpr float kTurnRate = 3;       ///< slerp factor a second
    static constexpr float kTurnTolerance = 0.1f;  ///< units: nearer destinations are faced
    static constexpr float kBehindNear = 5;     ///< units: GoTowardsPlayer walks when farther
    static constexpr float kBehindFace = 1;     ///< units: it faces the player when farther

    engine::Ref<EnemyAI> enAI_main;
    float delayTillNewBehaviour = 3;  ///< s waited at the last known position
    float _timerTillNewBehaviour = 0;
    engine::Ref<engine::GameObject> PlayerBack;  ///< a point behind the player

    void Init();
    void ChaseBehaviour();
    void InstantlyTurn(const engine::Vec3& destination);
    /// Runs to the point behind the player; nothing calls it.
    void GoTowardsPlayer();
};

}  // namespace game
