// The soldiers' objective counter of a kill-all mission: set up from the mission controller on
// its object (the waves' soldiers, with the "Enemy Left : " read-out) or from its children; the
// killers lower it and, at the end, it checks the mission's objective markers and completes
// the level.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class KillAllEnemies_EnemiesInstantiatingMission;

class EnemyCount : public engine::Behaviour<EnemyCount> {
public:
    static constexpr float kCompleteDelay = 1;  ///< s from the last marker to the level's end
    static constexpr const char* kLabel = "Enemy Left : ";

    int Counter = 0;  ///< soldiers still to kill
    static engine::ClassWide<engine::Ref<EnemyCount>> Instance;
    bool KillAllEnemies = false;          ///< counts only while set
    engine::Ref<engine::Text> EnemyLeft;  ///< the count read-out; its parent carries the label
    std::vector<engine::Ref<engine::GameObject>> AllObjectivesCompletes;  ///< objective markers
    engine::Ref<engine::GameObject> CollisionPoint;  ///< the next point; switched on when open
    /// Take the count from the mission controller on this object and show the label.
    bool EnemyLeftTextEnableOrDisable = false;
    bool BossLevel = false;  ///< the boss rule's callers count only the soldier "Boss"

    static void reflect(engine::Reflector<EnemyCount>& r);

    void start() override;
    /// The callers' end step.
    void ActiveObjectivePanel() { LevelCompleteOrNot(); }
    /// With every objective marker shown, the level completes kCompleteDelay s later.
    void LevelCompleteOrNot();
    void DeactiveObjectivePanel() {}
    /// True when every marker is active; else switches CollisionPoint on and answers false.
    bool IsObjectivesComplete();
    void LevelComplete();

    int totalEnemies() const { return TotalEnemies; }

private:
    int TotalEnemies = 0;  ///< the spawn points of all waves
    engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>
        killAllEnemies_EnemiesInstantiatingMission;
    bool markerLogged_ = false;
};

}  // namespace game
