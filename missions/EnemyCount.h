// The soldiers' objective counter of a kill-all mission: the killers lower it and, at the
// end, it checks the mission's objective markers and completes the level. For now the fields
// the kill bookkeeping uses and the completion check; the count taken from the mission
// controller or the counter's children comes with the missions.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class EnemyCount : public engine::Behaviour<EnemyCount> {
public:
    static constexpr float kCompleteDelay = 1;  ///< s from the last marker to the level's end

    static engine::ClassWide<engine::Ref<EnemyCount>> Instance;

    int Counter = 0;                      ///< soldiers still to kill
    bool KillAllEnemies = false;          ///< counts only while set
    engine::Ref<engine::Text> EnemyLeft;  ///< the count read-out; may be absent
    std::vector<engine::Ref<engine::GameObject>> AllObjectivesCompletes;  ///< objective markers
    engine::Ref<engine::GameObject> CollisionPoint;  ///< the next point; switched on when open
    bool BossLevel = false;  ///< the boss rule's callers count only the soldier "Boss"

    static void reflect(engine::Reflector<EnemyCount>& r);

    void start() override { Instance = this; }
    /// The callers' end step.
    void ActiveObjectivePanel() { LevelCompleteOrNot(); }
    /// With every objective marker shown, the level completes kCompleteDelay s later.
    void LevelCompleteOrNot();
    void DeactiveObjectivePanel() {}
    /// True when every marker is active; else switches CollisionPoint on and answers false.
    bool IsObjectivesComplete();
    void LevelComplete();
};

}  // namespace game
