/*
 * Caps the wanted distance by the collision distance, takes it at once when it is nearer, and
 * otherwise grows the current one by ZoomSpeed times the frame time.
 */
#include "engine/camerarig/CameraZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/camerarig/CameraController.h"

namespace engine {

float CameraZoom::CalculateDistance(float current, float collisionDistance, float desired) const {
    const float goal = std::max(0.0f, std::min(desired, collisionDistance));
    if (!std::isfinite(current) || goal < current) return goal;
    const float dt = controller_ ? controller_->DeltaTime() : 0.0f;
    if (!(ZoomSpeed > 0)) return goal;
    return std::min(goal, current + ZoomSpeed * dt);
}

}  // namespace engine
