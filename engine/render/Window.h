// The game window on SDL2 (or none in headless runs), its events this frame, and the
// screen size every screen-space module reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/math/Vec.h"

namespace engine {

class Engine;

/// One touch or mouse contact this frame. Mouse uses id 0; touches their finger id + 1.
struct PointerEvent {
    enum class Phase { Down, Move, Up };
    int64_t id = 0;
    Phase phase = Phase::Down;
    Vec2 position;  ///< pixels, origin bottom left
    Vec2 delta;     ///< since the last event of this pointer
};

class Window : public System {
public:
    struct Settings {
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool visible = true;  ///< false: no window; screen size stays width x height
        std::string title = "Kestrel";
    };
    Window(Engine& engine, Settings settings);
    ~Window() override;

    /// Screen size in pixels (never below 1 x 1).
    Vec2 size() const;
    bool isOpen() const;
    /// Pointer contacts of this frame, in the order they happened; scripted and real ones.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    void pushPointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }

    void frameStart() override;  ///< polls SDL and feeds Input
    /// The GL context, made current; null when headless without offscreen rendering.
    void* glContext() const;
    void swap();

private:
    struct Impl;
    Engine& engine_;
    Settings settings_;
    std::vector<PointerEvent> pointerEvents_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
