/*
 * Scales a per-second rotation by frame time, so speed ignores frame rate.
 */
#include "enemies/vRotateObject.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace game {

void vRotateObject::update() {
    transform().rotate(rotationSpeed * time().deltaTime());
}

}  // namespace game
