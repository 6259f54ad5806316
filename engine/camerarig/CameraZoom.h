// Eases the camera's distance from its target towards the wanted one, never past the largest
// distance the view collision allows (a blocked view pulls the camera in at once).
#pragma once

#include "engine/camerarig/CameraComponent.h"

namespace engine {

class CameraZoom : public CameraComponent {
public:
    float ZoomSpeed = 10;  ///< m a second the distance eases at; 0 or less: at once

    /// The distance to use this frame, from last frame's `current`, the view collision's
    /// `collisionDistance` and the wanted `desired`.
    float CalculateDistance(float current, float collisionDistance, float desired) const;
};

}  // namespace engine
