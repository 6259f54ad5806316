// Feeds named engine input into a camera's input component: the zoom axis (positive zooms
// out, negative in) at ZoomRate metres a second per unit of axis.
#pragma once

#include <string>

#include "engine/camerarig/CameraComponent.h"

namespace engine {

class CameraInput;

class CameraEngineInput : public CameraComponent {
public:
    static constexpr const char* kDefaultZoomAxis = "Camera Zoom";

    std::string ZoomAxis = kDefaultZoomAxis;
    float ZoomRate = 10;  ///< m a second at full axis

    /// Appends this frame's input to `input`; a NaN axis reads as 0.
    void AppendInput(CameraInput& input) const;
};

}  // namespace engine
