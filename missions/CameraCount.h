// The counter of objective models such as surveillance cameras: the weapons and the cameras'
// destruction lower it; at the end the level completes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class CameraCount : public engine::Behaviour<CameraCount> {
public:
    static constexpr float kCompleteDelay = 2;  ///< s
    static constexpr float kPanelTime = 2;      ///< s the objective panel shows
    static constexpr size_t kDoneMark = 1;      ///< the panel entry's child that marks it done

    static engine::ClassWide<engine::Ref<CameraCount>> Instance;

    int Counter = 0;  ///< models left; the counter object's children when it starts
    engine::Ref<engine::GameObject> ObjectiveKillAllEnemies;  ///< its objective-panel entry
    engine::Ref<engine::Text> EnemyLeft;                      ///< the read-out; may be absent

    static void reflect(engine::Reflector<CameraCount>& r);

    void start() override;
    /// Marks the panel entry done and shows the panel for kPanelTime, then LevelCompleteOrNot.
    void ActiveObjectivePanel();
    /// The level completes kCompleteDelay s later.
    void LevelCompleteOrNot();
    void DeactiveObjectivePanel();
    /// Its completion looks at no objective markers.
    bool IsObjectivesComplete() const { return true; }
    void LevelComplete();

private:
};

}  // namespace game
