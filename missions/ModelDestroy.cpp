#include "missions/ModelDestroy.h"

namespace game {

void ModelDestroy::DestroyModel() {
    if (engine::GameObject* wreck = DestroyBody.get()) {
        wreck->setParent(nullptr, true);
        wreck->setActive(true);
    }
    if (Fire) Fire->setActive(true);
    gameObject().setActive(false);
}

}  // namespace game
