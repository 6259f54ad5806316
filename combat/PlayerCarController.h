// The player's car in car missions, as the soldiers see it: the controller a soldier's bullet
// switches off, with the CharacterStats record on the same object that soldiers hunt when
// there is no player rig. It starts and ticks that record.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class PlayerCarController : public engine::Behaviour<PlayerCarController> {
public:
    engine::Ref<CharacterStats> cStats;

    void start() override;
    void update() override;
    /// A soldier's bullet reached the car: the controller goes off, the body stops under
    /// physics, and the car mission's death runs.
    void StopByBullet();
};

}  // namespace game
