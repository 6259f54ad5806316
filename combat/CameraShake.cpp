/*
 * Jitters a transform around a stored rest position while shakeDuration runs down, then puts it
 * back.
 */
#include "combat/CameraShake.h"

#include "engine/core/Engine.h"

namespace game {

void CameraShake::awake() {
    if (!camTransform) camTransform = &gameObject();
}

void CameraShake::onEnable() {
    if (camTransform) originalPos = camTransform->transform().localPosition();
}

void CameraShake::update() {
    if (!camTransform) return;
    engine::Transform& t = camTransform->transform();
    if (shakeDuration > 0) {
        // The offset starts from originalPos, not from the current place, so the offsets of
        // successive frames do not add up.
        t.setLocalPosition(originalPos + random().insideUnitSphere() * shakeAmount);
        shakeDuration -= time().deltaTime() * decreaseFactor;
    } else {
        shakeDuration = 0;
        if (t.localPosition() != originalPos) t.setLocalPosition(originalPos);
    }
}

}  // namespace game
