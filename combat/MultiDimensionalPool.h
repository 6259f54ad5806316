// One entry of the object pool's registry: the object it copies, how many copies, and the
// copies themselves, handed out in a ring (designer data; the pool fills `pooledObjs`).
#pragma once

#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

namespace game {

struct MultiDimensionalPool {
    /// The object every copy is made from (a scene template); none: the entry has no copies.
    engine::Ref<engine::GameObject> templateObj;
    int poolSize = 0;                    ///< copies made when the scene starts [>= 0]
    int nextActive = 0;                  ///< index of the copy handed out next
    bool ignorePlayerCollision = false;  ///< copies never collide with the player's capsule
    std::vector<engine::Ref<engine::GameObject>> pooledObjs;  ///< in creation order
};

}  // namespace game
