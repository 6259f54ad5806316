/*
 * Counts game time from start and, at the first physics step past the limit, frees what must
 * outlive the body before destroying it.
 */
#include "combat/RemoveBody.h"

#include "combat/StuckObjects.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"

namespace game {

void RemoveBody::start() {
    startTime = time().time();
}

void RemoveBody::fixedUpdate() {
    if (removed_ || time().time() <= startTime + bodyStayTime) return;
    if (engine::GameObject* gun = GunPickup.get()) gun->setParent(nullptr);
    freeStuckObjects(gameObject());
    engine().destroy(gameObject());
    removed_ = true;
}

}  // namespace game
