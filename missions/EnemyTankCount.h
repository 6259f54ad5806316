// The tanks' objective counter: rockets and grenade slugs lower the class-wide count; its
// read-out " left / all" shows what is left of the mission's tanks, and at none the level
// completes 3 s later.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class EnemyTankCount : public engine::Behaviour<EnemyTankCount> {
public:
    static constexpr float kCompleteDelay = 3;  ///< s after the last tank

    static engine::ClassWide<int> TankCount;  ///< tanks left; every tank counter resets it
    engine::Ref<engine::GameObject> TextObj;  ///< carries the read-out's text
    static engine::ClassWide<engine::Ref<EnemyTankCount>> Instance;

    static void reflect(engine::Reflector<EnemyTankCount>& r);

    /// The counter's children are the tanks.
    void start() override;
    /// Shows " left / all" and, with no tank left, completes the level kCompleteDelay s later.
    void UpdateTankCount();
    void GameComplete();
    /// Completes the level at once; a scene may bind it.
    void AllTankDestroyed();

    int howManyTank() const { return HowManyTank; }

private:
    int HowManyTank = 0;  ///< the mission's tanks
    bool textLogged_ = false;
};

}  // namespace game
