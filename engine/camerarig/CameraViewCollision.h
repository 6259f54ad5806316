// The largest distance behind the target at which nothing blocks the camera's view of it: a
// ray from the target back along the view, skipping the target's own colliders, stopped a
// margin short of what it meets.
#pragma once

#include <cstdint>

#include "engine/camerarig/CameraComponent.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class GameObject;

class CameraViewCollision : public CameraComponent {
public:
    bool Enabled = true;
    float Margin = 0.3f;  ///< m kept between the camera and what blocks it
    uint32_t LayerMask = PhysicsWorld::kDefaultRaycastLayers;

    /// `maxDistance` when the view is clear (or no physics runs); never below 0. `ignore` and
    /// its children never block.
    float CalculateMaximumDistanceFromTarget(const Vec3& target, float maxDistance,
                                             const GameObject* ignore) const;
};

}  // namespace engine
