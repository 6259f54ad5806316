// The soldier AI. For now only its class-wide values, which the shell's difficulty settings
// and sound-effects facade write and read; the state machine comes with the enemies.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnemyAI : public engine::Behaviour<EnemyAI> {
public:
    static float sightDistance;  ///< units; the sight ray is 1.5 times this long
    static float ActiveRange;    ///< units from the player beyond which a soldier sleeps
    static float distance;       ///< from the soldier that last engaged to the player
    static bool AttackingSound;  ///< soldier attack shouts are allowed
    static engine::Ref<engine::GameObject> PlayerSoldr;  ///< the friendly soldier
};

}  // namespace game
