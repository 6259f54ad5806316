/*
 * Ends a car by switching off its listed parts and leaving a blast with its own limited lifetime;
 * empty references are skipped.
 */
#include "enemies/CarHealth.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

void CarHealth::DeactiveCarObj() {
    for (auto& obj : DeactiveObj) {
        if (obj) obj->setActive(false);
    }
    if (explosion) {
        engine::GameObject& blast =
            engine().instantiate(*explosion, transform().position(), engine::Quat::identity());
        engine().destroy(blast, kExplosionLifetime);
    }
}

}  // namespace game
