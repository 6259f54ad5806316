// The soldier AI. For now only its class-wide values, which the shell's difficulty settings
// and sound-effects facade write and read; the state machine comes with the enemies.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class EnemyAI : public engine::Behaviour<EnemyAI> {
public:
    /// Units; the sight ray is 1.5 times this long.
    static engine::ClassWide<float> sightDistance;
    /// Units from the player beyond which a soldier sleeps.
    static engine::ClassWide<float> ActiveRange;
    /// From the soldier that last engaged to the player.
    static engine::ClassWide<float> distance;
    /// Soldier attack shouts are allowed.
    static engine::ClassWide<bool> AttackingSound;
    /// The friendly soldier.
    static engine::ClassWide<engine::Ref<engine::GameObject>> PlayerSoldr;
};

}  // namespace game
