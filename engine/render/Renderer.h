// The rendering module: each frame it culls and sorts what the cameras see, records it into
// a back-end-neutral command list, and hands that to a back end (GL on a window, or a
// recording one). Other modules add world triangles, screen overlays and debug lines
// through sources called once a frame.
#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/math/Vec.h"
#include "engine/render/DebugLine.h"
#include "engine/render/DrawList2D.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/RenderCommandList.h"
#include "engine/render/RenderContext.h"
#include "engine/render/WorldDrawList.h"

namespace engine {

class Camera;
class Engine;
class Light;
class Renderable;
class RenderSettings;
class Window;

class Renderer : public System {
public:
    using OverlaySource = std::function<void(DrawList2D&, Vec2 screenSize)>;
    using WorldSource = std::function<void(WorldDrawList&, const Camera&)>;
    using DebugLineSource = std::function<void(std::vector<DebugLine>&)>;
    using SourceId = int;

    static constexpr size_t kMaxDebugLines = 200000;  ///< per frame; more are dropped

    struct Settings {
        /// Draw and present every frame (a window). Off: draw only when a picture is asked
        /// for, which keeps headless runs with screenshots cheap.
        bool drawEveryFrame = true;
    };

    /// With a window that has a GL context the renderer draws with GL; otherwise it records
    /// nothing until a back end is set.
    Renderer(Engine& engine, Window* window, Settings settings);
    Renderer(Engine& engine, Window* window) : Renderer(engine, window, Settings{}) {}
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sources, called in registration order once a frame.
    /// After the 3D view: screen-space triangles (the UI, full-screen fades).
    SourceId addOverlaySource(OverlaySource source);
    /// Per camera: world-space triangles (3D text).
    SourceId addWorldSource(WorldSource source);
    /// While debug lines are shown: lines in world space (colliders, navigation meshes).
    SourceId addDebugLineSource(DebugLineSource source);
    void removeSource(SourceId id);
    /// Lines for this frame only, drawn while debug lines are shown.
    void drawDebugLine(const DebugLine& line);
    void setDebugLinesVisible(bool on) { debugLines_ = on; }
    bool debugLinesVisible() const { return debugLines_; }

    QualitySettings& quality() { return quality_; }
    const QualitySettings& quality() const { return quality_; }

    void setBackend(std::unique_ptr<RenderBackend> backend) { backend_ = std::move(backend); }
    RenderBackend* backend() const { return backend_.get(); }

    /// Culls, sorts and records one frame into `out`.
    void record(RenderCommandList& out);
    /// Records a frame and hands it to the back end (then presents it on a window).
    void renderFrame();
    const RenderCommandList& lastFrame() const { return frame_; }
    Vec2 screenSize() const;

    // System hooks.
    void lateFrame() override;
    /// In the background nothing is drawn (the platform may take the GL surface away).
    void applicationPause(bool paused) override { paused_ = paused; }
    bool screenshot(std::string_view file) override;

    // Registration by the components while they are enabled.
    void addRenderable(Renderable& r);
    void removeRenderable(Renderable& r);
    void addCamera(Camera& c);
    void removeCamera(Camera& c);
    void addLight(Light& l);
    void removeLight(Light& l);
    void addSettings(RenderSettings& s);
    void removeSettings(RenderSettings& s);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderable*>& renderables() const { return renderables_; }
    /// The first enabled camera tagged "MainCamera".
    Camera* mainCamera() const;

    /// Writes RGBA8 rows (top first) as a PNG; false with a log line when it cannot.
    static bool writePng(const std::string& file, const std::vector<uint8_t>& rgba, int width,
                         int height);

private:
    template <class F>
    struct Source {
        SourceId id;
        F fn;
    };
    void recordShadow(RenderCommandList& out, const Camera& viewer, const Light& sun);
    void recordCamera(RenderCommandList& out, const Camera& cam, const RenderSettings* settings);
    void flushMeshes(RenderCommandList& out, CameraPass* pass, Span* shadowSpan);
    void flushWorld(RenderCommandList& out, CameraPass& pass);
    std::vector<Camera*> drawOrder() const;
    const Light* sun() const;

    Engine& engine_;
    Window* window_;
    Settings settings_;
    int windowListener_ = 0;
    QualitySettings quality_;
    std::unique_ptr<RenderBackend> backend_;
    RenderCommandList frame_;
    bool drawnOnce_ = false;
    bool paused_ = false;

    std::vector<Renderable*> renderables_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<RenderSettings*> settingsList_;

    SourceId nextSource_ = 1;
    std::vector<Source<OverlaySource>> overlaySources_;
    std::vector<Source<WorldSource>> worldSources_;
    std::vector<Source<DebugLineSource>> debugSources_;
    std::vector<DebugLine> frameLines_;
    bool debugLines_ = false;

    /// An opaque item's place in the sorted batches.
    struct SortKey {
        uint64_t key;
        float depth;
        uint32_t item;  ///< into items_
    };

    // Scratch kept between frames so recording does not allocate.
    std::vector<RenderContext::MeshItem> items_;
    std::vector<SortKey> order_;
    WorldDrawList world_;
    std::vector<DebugLine> lineScratch_;
    std::shared_ptr<Texture> particleTexture_;
};

}  // namespace engine
