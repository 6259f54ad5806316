// A jeep trigger: the player's car driving in switches an enemy vehicle on, once.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class InstantiateEnemyJeeps : public engine::Behaviour<InstantiateEnemyJeeps> {
public:
    engine::Ref<engine::GameObject> EnemyJeep;  ///< switched on by the player's car

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
