/*
 * Sums zoom amounts by kind; an amount of the wrong sign adds 0 but still makes its kind present,
 * while a non-finite one changes nothing.
 */
#include "engine/camerarig/CameraInput.h"

#include <cmath>

namespace engine {

void CameraInput::AddZoomIn(float amount) {
    if (!std::isfinite(amount)) return;
    inputs_.ZoomIn = inputs_.ZoomIn.value_or(0.0f) + std::min(amount, 0.0f);
}

void CameraInput::AddZoomOut(float amount) {
    if (!std::isfinite(amount)) return;
    inputs_.ZoomOut = inputs_.ZoomOut.value_or(0.0f) + std::max(amount, 0.0f);
}

}  // namespace engine
