/*
 * Detaches bullet marks and arrows from an object about to go, so that they outlive it.
 */
#include "combat/StuckObjects.h"

#include "combat/ArrowObject.h"
#include "combat/FadeOutDecals.h"
#include "combat/YoltObjectPool.h"
#include "engine/core/GameObject.h"

namespace game {

void freeStuckObjects(engine::GameObject& obj) {
    engine::GameObject* pool =
        YoltObjectPool::instance ? &YoltObjectPool::instance->gameObject() : nullptr;
    for (FadeOutDecals* mark : obj.getComponentsInChildren<FadeOutDecals>(true)) {
        if (engine::GameObject* holder = mark->parentObj.get()) {
            // Without a pool the holder stays where it is but is still switched off.
            if (pool) holder->setParent(pool);
            holder->setActive(false);
        }
        mark->gameObject().setActive(false);
    }
    for (ArrowObject* arrow : obj.getComponentsInChildren<ArrowObject>(true)) {
        // Unparented before it is let go, so the arrow no longer depends on the object.
        arrow->gameObject().setParent(nullptr);
        arrow->letGo();
    }
}

}  // namespace game
