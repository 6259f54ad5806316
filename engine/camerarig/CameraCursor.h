// The cursor lock a camera wants while it runs.
#pragma once

#include "engine/camerarig/CameraComponent.h"

namespace engine {

class CameraCursor : public CameraComponent {
public:
    bool LockCursor = false;

    /// Sets the engine's cursor lock to LockCursor when they differ.
    void SetCursorLock() const;
};

}  // namespace engine
