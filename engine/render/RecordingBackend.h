// A back end that keeps the last frame it was given and counts frames; for tests and the
// recording benchmark, where no GPU is wanted.
#pragma once

#include <cstdint>

#include "engine/render/RenderBackend.h"
#include "engine/render/RenderCommandList.h"

namespace engine {

class RecordingBackend : public RenderBackend {
public:
    void execute(const RenderCommandList& frame) override;
    const RenderCommandList& last() const { return last_; }
    int64_t frames() const { return frames_; }

private:
    RenderCommandList last_;
    int64_t frames_ = 0;
};

}  // namespace engine
