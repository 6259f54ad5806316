// Draws recorded frames with OpenGL ES 3.0 on the window's context: shadow map, cameras
// into an offscreen image at the quality level's scale, image effects, the overlay, then
// the picture onto the window. Keeps GPU copies of meshes and textures while they live.
#pragma once

#include <memory>

#include "engine/render/RenderBackend.h"

namespace engine {

class Log;
class Window;

class GlBackend : public RenderBackend {
public:
    static constexpr int kMaxShaderLights = 8;  ///< lights a camera's shaders take

    /// Null (and a log line) when the context lacks what the back end needs.
    static std::unique_ptr<GlBackend> create(Window& window, Log& log);
    ~GlBackend() override;
    GlBackend(const GlBackend&) = delete;
    GlBackend& operator=(const GlBackend&) = delete;

    void execute(const RenderCommandList& frame) override;
    bool readPixels(std::vector<uint8_t>& rgba, int& width, int& height) override;
    bool drawsPictures() const override { return true; }

    struct Impl;

private:
    explicit GlBackend(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
