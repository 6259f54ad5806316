// A spawn zone's reinforcement record: the soldiers the zone hands to the reinforcement
// spawner, where they appear and how far apart in time. Its InstantiateEnemy is not read.
#pragma once

#include "enemies/EnemiesInstantiation.h"

namespace game {

struct EnemiesInstantiation2 : EnemiesInstantiation {};

}  // namespace game
