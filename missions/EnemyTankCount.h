// The tanks' objective counter: rockets and grenade slugs lower the class-wide count; its
// read-out shows what is left of the mission's tanks, and at none the level completes.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class EnemyTankCount : public engine::Behaviour<EnemyTankCount> {
public:
    static constexpr float kCompleteDelay = 3;  ///< s after the last tank

    static engine::ClassWide<engine::Ref<EnemyTankCount>> Instance;
    static engine::ClassWide<int> TankCount;  ///< tanks left

    int HowManyTank = 0;                 ///< the mission's tanks
    engine::Ref<engine::Text> TankText;  ///< the read-out; may be absent

    static void reflect(engine::Reflector<EnemyTankCount>& r);

    void awake() override { Instance = this; }
    /// Shows " left / all" and, with no tank left, completes the level kCompleteDelay s later.
    void UpdateTankCount();
    void LevelComplete();
};

}  // namespace game
