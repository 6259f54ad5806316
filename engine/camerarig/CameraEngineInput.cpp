/*
 * Scales the zoom axis by rate and frame time and passes it on by sign: an axis of 0.5 at the
 * default rate over 0.02 s zooms out 0.1 m.
 */
#include "engine/camerarig/CameraEngineInput.h"

#include <cmath>

#include "engine/camerarig/CameraController.h"
#include "engine/camerarig/CameraInput.h"
#include "engine/core/Input.h"

namespace engine {

void CameraEngineInput::AppendInput(CameraInput& input) const {
    if (!controller_ || ZoomAxis.empty()) return;
    const float axis = controller_->input().axis(ZoomAxis);
    // Returning on 0 appends nothing, so an idle axis does not make a zoom kind present.
    if (!std::isfinite(axis) || axis == 0) return;
    const float amount = axis * ZoomRate * controller_->DeltaTime();
    if (amount > 0)
        input.AddZoomOut(amount);
    else
        input.AddZoomIn(amount);
}

}  // namespace engine
