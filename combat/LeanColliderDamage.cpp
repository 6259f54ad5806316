/*
 * Finds the player once at start, through the main camera's CameraControl, and passes each hit on
 * to it; if no camera, control or player was found, hits are dropped.
 */
#include "combat/LeanColliderDamage.h"

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace game {

void LeanColliderDamage::start() {
    const engine::Camera* cam = engine::Camera::main(engine());
    const auto* cc = cam ? cam->gameObject().getComponent<CameraControl>() : nullptr;
    if (cc && cc->playerObj) FPSPlayerComponent = cc->playerObj->getComponent<FPSPlayer>();
}

void LeanColliderDamage::ApplyDamage(float damage) {
    if (FPSPlayer* p = FPSPlayerComponent.get()) p->ApplyDamage(damage, nullptr, false);
}

}  // namespace game
