/*
 * Handles the wreck's impact on the ground; the cleared Explosion reference doubles as the mark
 * that the impact has happened, so later contacts end early.
 */
#include "enemies/DestroyedHelicopterHitTheGround.h"

#include "enemies/vRotateObject.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Transform.h"

namespace game {

void DestroyedHelicopterHitTheGround::onTriggerEnter(engine::Collider&) {
    if (auto* spin = getComponent<vRotateObject>()) spin->setEnabled(false);
    if (!Explosion) return;
    if (HeliFan)
        if (auto* animator = HeliFan->getComponent<engine::Animator>()) animator->setEnabled(false);
    engine::Engine& e = engine();
    e.destroy(gameObject(), kRemoveDelay);
    // Spawned unrotated, whatever the wreck's tilt.
    e.instantiate(*Explosion, transform().position(), engine::Quat::identity());
    Explosion = nullptr;
}

}  // namespace game
