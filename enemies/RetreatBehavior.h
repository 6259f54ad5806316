// A soldier's retreat: to the nearest unvisited retreat point of the level, calling on its
// reinforcements there, or out of the level when none is left.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"

namespace game {

class EnemyAI;
class LevelManager;
struct RetreatActionsBase;

class RetreatBehavior : public engine::Behaviour<RetreatBehavior> {
public:
    static constexpr float kArrived = 1;            ///< m from its destination
    static constexpr float kAlertRange = 20;        ///< m of the alert call made without help
    static constexpr int kReinforcementAlert = 10;  ///< alert level given to reinforcements
    static constexpr const char* kExitMessage = "Arriverdeci!";

    engine::Ref<EnemyAI> enAI_main;
    float delayTillNewBehaviour = 3, _timerTillNewBehaviour = 0;
    bool hasAction = false, exitLevel = false;
    engine::Vec3 targetDestination;
    std::vector<engine::Ref<engine::GameObject>> retreatPositions;
    RetreatActionsBase* currentRetreatPosition = nullptr;  ///< a record of lvlManager
    std::vector<engine::Ref<engine::GameObject>> exitLevelPositions;
    engine::Ref<LevelManager> lvlManager;

    void Init();
    void RetreatAction();
    void ExitLevel();
    void RetreatToPosition();
    /// Does nothing: the call is kept for scenes that expect it.
    void AlertEveryoneInsideRange(float /*range*/) {}

private:
    void moveTo(const engine::Vec3& p);
};

}  // namespace game
