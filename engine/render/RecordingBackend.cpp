/*
 * Copies the frame, so later reuse of the list changes nothing.
 */
#include "engine/render/RecordingBackend.h"

namespace engine {

void RecordingBackend::execute(const RenderCommandList& frame) {
    last_ = frame;
    ++frames_;
}

}  // namespace engine
