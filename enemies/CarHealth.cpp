#include "enemies/CarHealth.h"

#include "engine/core/GameObject.h"

namespace game {

void CarHealth::DeactiveCarObj() {
    for (auto& obj : DeactiveObj) {
        if (obj) obj->setActive(false);
    }
}

}  // namespace game
