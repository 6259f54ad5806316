// A spawn zone: the first time the player walks in, it hands its record to the mission's
// reinforcement spawner.
#pragma once

#include "engine/core/Behaviour.h"
#include "missions/EnemiesInstantiation2.h"

namespace game {

class CollissionEnemyInstantiation : public engine::Behaviour<CollissionEnemyInstantiation> {
public:
    EnemiesInstantiation2 enemiesInstantiation;  ///< the soldiers it calls

    void onTriggerEnter(engine::Collider& other) override;
    bool used() const { return !OnlyOnce; }

private:
    bool OnlyOnce = true;  ///< the zone still has to fire
};

}  // namespace game
