// A soldier's reinforcement record: the wave of soldiers its first sighting calls, where
// they appear and how far apart in time.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

struct EnemiesInstantiation {
    bool InstantiateEnemy = false;  ///< one wave still to call
    std::vector<engine::Ref<engine::GameObject>> PositionsOfInstantiation;  ///< one a soldier
    float DelayBetweenInstantation = 0;  ///< s between its soldiers
};

}  // namespace game
