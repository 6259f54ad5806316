/*
 * Hangs the set children under Parent at start, in field order; without Parent it logs a warning
 * and moves none of them.
 */
#include "missions/MakeChild.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void MakeChild::start() {
    if (!Parent) {
        log().warning("MakeChild on {0}: Parent unset: nothing moved", gameObject().name());
        return;
    }
    for (engine::GameObject* child : {Child.get(), Child2.get(), Child3.get()})
        if (child) child->setParent(Parent.get(), true);
}

}  // namespace game
