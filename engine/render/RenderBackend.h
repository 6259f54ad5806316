// Executes a recorded frame: the GL back end draws it, a recording back end keeps it.
#pragma once

#include <cstdint>
#include <vector>

namespace engine {

struct RenderCommandList;

class RenderBackend {
public:
    virtual ~RenderBackend() = default;
    virtual void execute(const RenderCommandList& frame) = 0;
    /// The last frame's pixels, RGBA8 rows from the top; false when there are none.
    virtual bool readPixels(std::vector<uint8_t>& /*rgba*/, int& /*width*/, int& /*height*/) {
        return false;
    }
    /// True when frames reach a GPU (so pictures can be taken).
    virtual bool drawsPictures() const { return false; }
};

}  // namespace engine
