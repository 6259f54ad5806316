/*
 * Casts a ray from the target against the controller's forward direction and turns the first hit
 * that isn't skipped into a camera distance.
 */
#include "engine/camerarig/CameraViewCollision.h"

#include <algorithm>

#include "engine/camerarig/CameraController.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

float CameraViewCollision::CalculateMaximumDistanceFromTarget(const Vec3& target, float maxDistance,
                                                              const GameObject* ignore) const {
    if (!Enabled || !controller_ || !(maxDistance > 0)) return std::max(maxDistance, 0.0f);
    const PhysicsWorld* physics = controller_->engine().system<PhysicsWorld>();
    if (!physics) return maxDistance;
    const Vec3 back = -controller_->Transform.Forward();
    // The ray reaches Margin past maxDistance so that a wall just behind the camera still counts:
    // with 4 and 0.3, a hit at 4.2 gives 3.9. The first hit kept decides, so nearest must come
    // first.
    for (const RaycastHit& hit : physics->raycastAll(target, back, maxDistance + Margin, LayerMask,
                                                     QueryTriggers::Ignore)) {
        if (ignore && hit.gameObject &&
            (hit.gameObject == ignore || hit.gameObject->isChildOf(*ignore)))
            continue;
        return std::clamp(hit.distance - Margin, 0.0f, maxDistance);
    }
    return maxDistance;
}

}  // namespace engine
