// The camera's processed input of one frame: what the input sources appended, summed by kind
// (zoom in is negative metres, zoom out positive); a kind nobody appended is absent.
#pragma once

#include <optional>

#include "engine/camerarig/CameraComponent.h"

namespace engine {

struct CameraInputs {
    std::optional<float> ZoomIn;   ///< m, <= 0
    std::optional<float> ZoomOut;  ///< m, >= 0
};

class CameraInput : public CameraComponent {
public:
    void AddZoomIn(float amount);
    void AddZoomOut(float amount);
    const CameraInputs& ProcessedInput() const { return inputs_; }
    void ClearInput() { inputs_ = {}; }

private:
    CameraInputs inputs_;
};

}  // namespace engine
