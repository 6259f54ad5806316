// The game window on SDL2 (or none in headless runs), its events this frame, and the
// screen size every screen-space module reads.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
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

/// Keys reach engine Input by name: letters "A".."Z", digits "0".."9", "Space", "Escape"
/// (also the platform's back key), "Return", "Tab", "Backspace", "Insert", "Delete", "Home",
/// "End", "Page Up", "Page Down", "Up Arrow", "Down Arrow", "Left Arrow", "Right Arrow",
/// "Left Shift", "Right Shift", "Left Control", "Right Control", "Left Alt", "Right Alt",
/// "F1".."F12". Mouse buttons: 0 left, 1 right, 2 middle.
class Window : public System {
public:
    static constexpr int kDefaultWidth = 1280, kDefaultHeight = 720;  ///< pixels

    struct Settings {
        int width = kDefaultWidth, height = kDefaultHeight;
        bool fullscreen = false;
        /// false: no window; screen size stays width x height. true with no display (SDL
        /// finds only its offscreen or dummy driver): the window does not open, unless
        /// SDL_VIDEODRIVER names that driver on purpose.
        bool visible = true;
        /// With `visible` false: a hidden window on SDL's offscreen driver with a GL context,
        /// so a headless run can still draw pictures (no display needed).
        bool offscreen = false;
        std::string title = "Kestrel";
    };
    Window(Engine& engine, Settings settings);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Screen size in pixels (never below 1 x 1).
    Vec2 size() const;
    /// The screen size of the engine's window, or 1280 x 720 when it has none.
    static Vec2 screenSize(const Engine& engine);
    bool isOpen() const;
    /// Pointer contacts of this frame, in the order they happened; scripted and real ones.
    const std::vector<PointerEvent>& pointerEvents() const { return pointerEvents_; }
    void pushPointerEvent(const PointerEvent& e) { pointerEvents_.push_back(e); }
    /// Raw mouse motion this frame in pixels (y up), also while the cursor is locked.
    Vec2 mouseDelta() const { return mouseDelta_; }
    /// Mouse wheel turned this frame, in notches: y > 0 away from the user, x > 0 right
    /// (a touchpad gives fractions).
    Vec2 mouseWheel() const { return mouseWheel_; }

    void frameStart() override;  ///< polls SDL and feeds Input
    /// The GL context, made current; null when headless without offscreen rendering.
    void* glContext() const;
    void swap();

    bool fullscreen() const { return settings_.fullscreen; }
    void setFullscreen(bool on);
    /// The display's refresh rate in Hz, or 0 when unknown.
    int displayRefreshRate() const;
    /// Drawable pixels per window coordinate (2 on a high-DPI screen).
    float pixelScale() const;
    /// Runs `fn` just before the GL context goes away (the renderer frees its GPU objects);
    /// returns an id for removeCloseListener.
    int addCloseListener(std::function<void()> fn);
    void removeCloseListener(int id);

    /// The engine's name of an SDL keycode, or empty when the game has no name for it.
    static std::string keyName(int32_t sdlKeycode);

private:
    struct Impl;
    void handleEvent(const void* sdlEvent);
    void updateSwapInterval();
    bool displayNamed() const;  ///< before SDL starts: the environment names a display
    bool hasDisplay() const;    ///< after: SDL found a driver that shows something
    void feedPointer(int64_t id, PointerEvent::Phase phase, Vec2 position);

    Engine& engine_;
    Settings settings_;
    std::vector<PointerEvent> pointerEvents_;
    Vec2 mouseDelta_;
    Vec2 mouseWheel_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
