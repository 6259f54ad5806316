#include "missions/InstantiateEnemyJeeps.h"

#include "enemies/PlayerSide.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void InstantiateEnemyJeeps::onTriggerEnter(engine::Collider& other) {
    if (!enabled()) return;  // fired once already
    const PlayerSide* side = PlayerSide::of(engine());
    if (!side || !side->isCar) return;
    // The car's wheels and body may be children of the body that carries its controller.
    const engine::Rigidbody* body = other.attachedRigidbody();
    if (!side->isCar(other.gameObject()) && !(body && side->isCar(body->gameObject()))) return;
    if (EnemyJeep)
        EnemyJeep->setActive(true);
    else
        log().warning("{0}: no enemy vehicle to switch on", gameObject().name());
    setEnabled(false);
}

}  // namespace game
