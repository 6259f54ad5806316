// A designer record some mission scenes keep beside their waves; no code reads it.
#pragma once

#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

struct MultiDimensionalInt {
    std::vector<int> NpcCounts;
    std::vector<int> NpcLoads;
    std::vector<float> NpcDelay;
    std::vector<engine::Ref<engine::GameObject>> NpcTypes;
};

}  // namespace game
