// One retreat point of the level: whether a soldier holds it or has been there, where it is,
// and the soldiers it calls on when reached.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

class EnemyAI;

struct RetreatActionsBase {
    bool inUse = false, visited = false;
    engine::Ref<engine::GameObject> retreatPosition;
    std::vector<engine::Ref<EnemyAI>> reinforcements;
};

}  // namespace game
