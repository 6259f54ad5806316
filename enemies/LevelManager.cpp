/*
 * Looks a retreat record up by object identity; the pointer returned leads into retreatPositions,
 * so growing that vector invalidates it.
 */
#include "enemies/LevelManager.h"

namespace game {

engine::ClassWide<engine::Ref<LevelManager>> LevelManager::instance;

RetreatActionsBase* LevelManager::ReturnRetreatPosition(const engine::GameObject* position) {
    for (RetreatActionsBase& r : retreatPositions)
        if (r.retreatPosition.get() == position) return &r;
    return nullptr;
}

}  // namespace game
