// The vehicle gunners' objective counter: blasts and the mounted gun lower it; below 1 it
// marks its objective, and with every objective marker shown the level completes.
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

    static engine::ClassWide<engine::Ref<EnemyCount1>> Instance;

    bool KillAllEnemies = false;          ///< counts only while set
    int Counter = 0;                      ///< gunners left; the counter object's children at start
    engine::Ref<engine::Text> EnemyLeft;  ///< the read-out; may be absent
    engine::Ref<engine::GameObject> ObjectiveKillAllEnemies;  ///< its objective-panel entry
    std::vector<engine::Ref<engine::GameObject>> AllObjectivesCompletes;  ///< objective markers
    engine::Ref<engine::GameObject> CollisionPoint;  ///< the next point; switched on when open

    static void reflect(engine::Reflector<EnemyCount1>& r);

    void start() override;
    /// The gunners are all down: marks the entry, shows the panel for kPanelTime and, with
    /// every marker shown, completes the level kCompleteDelay s later; else opens the next point.
    void ActiveObjectivePanel();
    void DeactiveObjectivePanel();
    void LevelComplete();

private:
    engine::GameObject* panel() const;
};

}  // namespace game
