// The vehicle gunners' objective counter: blasts and the mounted gun lower it; at the end it
// marks its objective-panel entry and shows the panel for 2 s, and with every objective
// marker shown the level completes 2 s later.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class EnemyCount1 : public engine::Behaviour<EnemyCount1> {
public:
    static constexpr float kCompleteDelay = 2;  ///< s
    static constexpr float kPanelTime = 2;      ///< s the objective panel shows
    static constexpr size_t kDoneMark = 1;      ///< the panel entry's child that marks it done

    int Counter = 0;  ///< gunners left; the counter object's children at wake
    engine::Ref<engine::GameObject> ObjectiveKillAllEnemies;  ///< its objective-panel entry
    static engine::ClassWide<engine::Ref<EnemyCount1>> Instance;
    bool KillAllEnemies = false;          ///< counts only while set
    engine::Ref<engine::Text> EnemyLeft;  ///< the read-out; may be absent
    std::vector<engine::Ref<engine::GameObject>> AllObjectivesCompletes;  ///< objective markers
    engine::Ref<engine::GameObject> CollisionPoint;  ///< the next point; switched on when open

    static void reflect(engine::Reflector<EnemyCount1>& r);

    void awake() override;
    /// Marks the entry done, shows the panel for kPanelTime, then LevelCompleteOrNot.
    void ActiveObjectivePanel();
    /// With every objective marker shown, the level completes kCompleteDelay s later.
    void LevelCompleteOrNot();
    void DeactiveObjectivePanel();
    /// True when every marker is active; else switches CollisionPoint on and answers false.
    bool IsObjectivesComplete();
    void LevelComplete();

private:
    bool markerLogged_ = false;
};

}  // namespace game
