/*
 * Does nothing until Initialize has set the controller, and calls setCursorLocked only when the
 * state would change.
 */
#include "engine/camerarig/CameraCursor.h"

#include "engine/camerarig/CameraController.h"
#include "engine/core/Input.h"

namespace engine {

void CameraCursor::SetCursorLock() const {
    if (!controller_) return;
    Input& in = controller_->input();
    if (in.cursorLocked() != LockCursor) in.setCursorLocked(LockCursor);
}

}  // namespace engine
