/*
 * Opens an SDL window with an OpenGL ES context, turns SDL events into engine input, and tears
 * both down in the destructor. The constructor can stop at several points, so the window and the
 * context may each be null and the methods test for that. Once per frame frameStart drops the
 * previous frame's events, polls SDL through handleEvent, which passes contacts to feedPointer,
 * and then reports one primary pointer to Input. Positions are drawable pixels with the origin at
 * the bottom left, while SDL counts y from the top.
 */
#include "engine/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>
#include <string_view>

#include "engine/core/Engine.h"

namespace engine {

namespace {

constexpr int kMinSize = 1;                ///< pixels; a zero-size window still reports 1 x 1
constexpr int kGlMajor = 3, kGlMinor = 0;  ///< OpenGL ES version asked for
constexpr int kDepthBits = 24;

struct NamedKey {
    SDL_Keycode code;
    const char* name;
};

// Keys outside the ranges that keyName computes. Several codes may share one name, as both Enter
// keys do, so Input cannot tell them apart.
constexpr NamedKey kKeys[] = {
    {SDLK_SPACE, "Space"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_AC_BACK, "Escape"},
    {SDLK_RETURN, "Return"},
    {SDLK_KP_ENTER, "Return"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_INSERT, "Insert"},
    {SDLK_DELETE, "Delete"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "Page Up"},
    {SDLK_PAGEDOWN, "Page Down"},
    {SDLK_UP, "Up Arrow"},
    {SDLK_DOWN, "Down Arrow"},
    {SDLK_LEFT, "Left Arrow"},
    {SDLK_RIGHT, "Right Arrow"},
    {SDLK_LSHIFT, "Left Shift"},
    {SDLK_RSHIFT, "Right Shift"},
    {SDLK_LCTRL, "Left Control"},
    {SDLK_RCTRL, "Right Control"},
    {SDLK_LALT, "Left Alt"},
    {SDLK_RALT, "Right Alt"},
};

}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool paused = false;
    bool cursorLocked = false;
    // Starts at a value updateSwapInterval never wants, so its first call with a context reaches
    // SDL.
    int swapInterval = -1;  ///< what SDL was last told: 1 waits for the display, 0 does not
    // Follows the left button alone; while it is set, mouse motion becomes Move events.
    bool mouseHeld = false;
    Vec2 mousePosition;
    std::map<int64_t, Vec2> fingers;  ///< live touches by pointer id
    std::map<int, std::function<void()>> closeListeners;
    // Ids count up and are not reused, so removing an id twice cannot hit a newer listener.
    int nextListener = 1;
};

// Letters, digits and F1 to F12 have consecutive keycodes, so an offset gives the name: SDLK_g is
// 6 past SDLK_a, and 'A' + 6 is "G". An empty result makes handleEvent drop the key.
std::string Window::keyName(int32_t code) {
    if (code >= SDLK_a && code <= SDLK_z) return std::string(1, char('A' + (code - SDLK_a)));
    if (code >= SDLK_0 && code <= SDLK_9) return std::string(1, char('0' + (code - SDLK_0)));
    if (code >= SDLK_F1 && code <= SDLK_F12) return "F" + std::to_string(code - SDLK_F1 + 1);
    for (const NamedKey& k : kKeys)
        if (k.code == code) return k.name;
    return {};
}

// Must run before SDL's video starts, since starting it is what probes the display libraries. A
// variable that is set but empty counts as missing.
bool Window::displayNamed() const {
#if defined(__linux__) && !defined(__ANDROID__)
    // A desktop session names its display; without one, probing X11 and Wayland only prints
    // the client libraries' complaints before SDL settles on a driver that shows nothing.
    if (const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER); asked && *asked) return true;
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY"})
        if (const char* v = std::getenv(var); v && *v) return true;
    engine_.log().info("window: no display (neither DISPLAY nor WAYLAND_DISPLAY is set)");
    return false;
#else
    return true;
#endif
}

// Needs SDL's video running, because the current driver is null before that. With no hint set, the
// driver "dummy" gives false; with a hint naming it, the same driver gives true.
bool Window::hasDisplay() const {
    // With no display SDL falls back to a driver that shows nothing, and the game would run
    // unseen; only a driver named on purpose (SDL_VIDEODRIVER, or the hint) may be one.
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    const char* driver = SDL_GetCurrentVideoDriver();
    // A string_view must not be built from a null pointer, so a missing driver becomes an empty
    // name.
    const std::string_view name = driver ? driver : "";
    if ((asked && *asked) || (name != "offscreen" && name != "dummy")) return true;
    engine_.log().info("window: no display, SDL found only its '{0}' video driver", name);
    return false;
}

// Failures are logged, not thrown, and leave the object usable. If only the context fails, the
// window stays: isOpen() is true while glContext() returns null.
Window::Window(Engine& engine, Settings settings)
    : engine_(engine), settings_(std::move(settings)), impl_(std::make_unique<Impl>()) {
    // Clamped before the headless return because size() answers from these settings when there is
    // no window; a height of -20 becomes 1.
    settings_.width = std::max(settings_.width, kMinSize);
    settings_.height = std::max(settings_.height, kMinSize);
    if (!settings_.visible && !settings_.offscreen) return;  // headless: no SDL at all

    // Has to come before SDL_InitSubSystem, which picks the driver. Override priority makes the
    // hint win over an SDL_VIDEODRIVER environment variable.
    if (!settings_.visible)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    if (settings_.visible && !displayNamed()) return;
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight");
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");  // touches arrive once, as fingers
    // Makes Android's back button arrive as the key SDLK_AC_BACK, which keyName calls "Escape".
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        engine_.log().error("window: SDL video does not start: {0}", SDL_GetError());
        return;
    }
    if (settings_.visible && !hasDisplay()) {
        // SDL counts subsystem starts, so this gives back just the one taken above.
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return;
    }
    // SDL's video and the GL library (Mesa's driver with it) stay loaded for the life of
    // the process, so each window takes a reference it never gives back: unloading the
    // driver when a window closes loses track of what it allocated, and the next window
    // would load it all again.
    SDL_GL_LoadLibrary(nullptr);

    // SDL reads these attributes when it creates the window and the context, so they must be set
    // first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kGlMajor);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, kGlMinor);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, kDepthBits);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    // With high-DPI allowed, the drawable can have more pixels than the width and height asked
    // for, which are window coordinates. Hence size() asks for the drawable and pixelScale() gives
    // the ratio.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (!settings_.visible) flags |= SDL_WINDOW_HIDDEN;
    if (settings_.fullscreen && settings_.visible) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    impl_->window =
        SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                         settings_.width, settings_.height, flags);
    if (!impl_->window) {
        engine_.log().error("window: cannot open a {0} x {1} window: {2}", settings_.width,
                            settings_.height, SDL_GetError());
        return;
    }
    impl_->context = SDL_GL_CreateContext(impl_->window);
    if (!impl_->context) {
        engine_.log().error("window: no OpenGL ES {0}.{1} context: {2}", kGlMajor, kGlMinor,
                            SDL_GetError());
        return;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    // The swap interval applies to the current context, so this follows SDL_GL_MakeCurrent.
    updateSwapInterval();
    engine_.log().info("window: {0} x {1}, driver {2}", int(size().x), int(size().y),
                       SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "none");
}

// Listeners run first, while the context still exists, so they can free GPU objects; then the
// context goes, and the window it belongs to last.
Window::~Window() {
    // Moved to a local so that a listener calling removeCloseListener does not change the map
    // being walked.
    auto listeners = std::move(impl_->closeListeners);
    for (auto& [id, fn] : listeners)
        if (fn) fn();
    if (impl_->cursorLocked) SDL_SetRelativeMouseMode(SDL_FALSE);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    if (impl_->window) SDL_DestroyWindow(impl_->window);
}

Vec2 Window::size() const {
    if (impl_->window) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(impl_->window, &w, &h);
        return {float(std::max(w, kMinSize)), float(std::max(h, kMinSize))};
    }
    return {float(settings_.width), float(settings_.height)};
}

Vec2 Window::screenSize(const Engine& engine) {
    if (const Window* w = engine.system<Window>()) return w->size();
    return {float(kDefaultWidth), float(kDefaultHeight)};
}

bool Window::isOpen() const {
    return impl_->window != nullptr;
}

// A 1280-wide window with a 2560-pixel drawable gives 2. Only the width is compared, and a width
// of 0 gives 1 instead of a division by zero.
float Window::pixelScale() const {
    if (!impl_->window) return 1;
    int w = 0, h = 0;
    SDL_GetWindowSize(impl_->window, &w, &h);
    return w > 0 ? size().x / float(w) : 1.0f;
}

int Window::displayRefreshRate() const {
    SDL_DisplayMode mode;
    // SDL returns a negative index on failure; the std::max below turns that into display 0.
    int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : 0;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetCurrentDisplayMode(std::max(display, 0), &mode) != 0)
        return 0;
    return std::max(mode.refresh_rate, 0);
}

void Window::setFullscreen(bool on) {
    settings_.fullscreen = on;
    if (impl_->window && settings_.visible)
        SDL_SetWindowFullscreen(impl_->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void* Window::glContext() const {
    if (!impl_->context) return nullptr;
    if (SDL_GL_GetCurrentContext() != impl_->context)
        SDL_GL_MakeCurrent(impl_->window, impl_->context);
    return impl_->context;
}

void Window::swap() {
    if (impl_->window && impl_->context) SDL_GL_SwapWindow(impl_->window);
}

int Window::addCloseListener(std::function<void()> fn) {
    int id = impl_->nextListener++;
    impl_->closeListeners[id] = std::move(fn);
    return id;
}

void Window::removeCloseListener(int id) {
    impl_->closeListeners.erase(id);
}

// Records one contact and derives its delta from the last known position. A finger that was at
// {100, 50} and moves to {110, 45} gets {10, -5}; Down, or a finger not yet in the map, gets zero.
// Up removes the finger but still reports its last step.
void Window::feedPointer(int64_t id, PointerEvent::Phase phase, Vec2 position) {
    Vec2 last = position;
    if (id == 0) {
        last = impl_->mousePosition;
        impl_->mousePosition = position;
    } else if (auto it = impl_->fingers.find(id); it != impl_->fingers.end()) {
        last = it->second;
    }
    if (id != 0) {
        if (phase == PointerEvent::Phase::Up)
            impl_->fingers.erase(id);
        else
            impl_->fingers[id] = position;
    }
    PointerEvent e;
    e.id = id;
    e.phase = phase;
    e.position = position;
    e.delta = phase == PointerEvent::Phase::Down ? Vec2{} : position - last;
    pointerEvents_.push_back(e);
}

void Window::handleEvent(const void* raw) {
    const SDL_Event& ev = *static_cast<const SDL_Event*>(raw);
    Input& in = engine_.input();
    const Vec2 screen = size();
    const float scale = pixelScale();
    // Scales to pixels, then flips y: with scale 2 and a 1440-pixel-high drawable, window y 100
    // becomes 1440 - 200 = 1240.
    auto mousePixels = [&](int x, int y) { return Vec2{x * scale, screen.y - y * scale}; };
    // Forwards changes only. Minimizing and going to the background together pause once, and a
    // restore with no pause from here before it leaves the engine's own pause state alone.
    auto setPaused = [&](bool paused) {
        if (paused == impl_->paused) return;
        impl_->paused = paused;
        engine_.setPaused(paused);
    };
    switch (ev.type) {
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            engine_.requestQuit();
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            setPaused(true);
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            setPaused(false);
            break;
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) setPaused(true);
            if (ev.window.event == SDL_WINDOWEVENT_RESTORED) setPaused(false);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // Auto-repeat of a held key is ignored, so Input sees one press and one release.
            if (ev.key.repeat == 0) {
                std::string name = keyName(ev.key.keysym.sym);
                if (!name.empty()) in.setKey(name, ev.type == SDL_KEYDOWN);
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
            int index = ev.button.button == SDL_BUTTON_LEFT     ? 0
                        : ev.button.button == SDL_BUTTON_RIGHT  ? 1
                        : ev.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                : -1;
            if (index < 0) break;
            in.setMouseButton(index, down);
            if (index == 0) {
                impl_->mouseHeld = down;
                feedPointer(0, down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                            mousePixels(ev.button.x, ev.button.y));
            }
            break;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) break;
            // Adds up, since several motion events can arrive in one frame; frameStart resets the
            // sum.
            mouseDelta_ += Vec2{ev.motion.xrel * scale, -ev.motion.yrel * scale};
            // Without the left button held, motion is no contact: it only moves the position that
            // frameStart later reports.
            if (impl_->mouseHeld)
                feedPointer(0, PointerEvent::Phase::Move, mousePixels(ev.motion.x, ev.motion.y));
            else
                impl_->mousePosition = mousePixels(ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEWHEEL: {
            if (ev.wheel.which == SDL_TOUCH_MOUSEID) break;
            // SDL negates wheel values when the system scrolls in the flipped direction;
            // multiplying by -1 undoes that.
            const float flip = ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            mouseWheel_ += Vec2{ev.wheel.preciseX, ev.wheel.preciseY} * flip;
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // SDL gives touches as fractions from the top left: y 0.25 on a 720-pixel-high screen
            // becomes 0.75 * 720 = 540.
            const Vec2 p{ev.tfinger.x * screen.x, (1 - ev.tfinger.y) * screen.y};
            const auto phase = ev.type == SDL_FINGERDOWN ? PointerEvent::Phase::Down
                               : ev.type == SDL_FINGERUP ? PointerEvent::Phase::Up
                                                         : PointerEvent::Phase::Move;
            // The added 1 keeps a finger with SDL id 0 apart from the mouse, which owns id 0.
            feedPointer(int64_t(ev.tfinger.fingerId) + 1, phase, p);
            break;
        }
        default:
            break;
    }
}

// A negative target rate on a visible window asks for vsync; a target of 0 or more, or a hidden
// window, turns it off. Called each frame for visible windows so that a new target takes effect,
// but SDL is told only on a change.
void Window::updateSwapInterval() {
    // The frame pacer keeps a set target rate; the display's own rate is kept by vsync.
    const int want = settings_.visible && engine_.time().targetFrameRate() < 0 ? 1 : 0;
    if (!impl_->context || want == impl_->swapInterval) return;
    impl_->swapInterval = want;
    SDL_GL_SetSwapInterval(want);
}

// The clearing comes before the early return, so events pushed by scripts also last until the next
// frameStart in headless runs.
void Window::frameStart() {
    pointerEvents_.clear();
    mouseDelta_ = {};
    mouseWheel_ = {};
    if (!impl_->window || !settings_.visible) return;  // nothing to read from a hidden window
    updateSwapInterval();
    Input& in = engine_.input();
    if (in.cursorLocked() != impl_->cursorLocked) {
        impl_->cursorLocked = in.cursorLocked();
        SDL_SetRelativeMouseMode(impl_->cursorLocked ? SDL_TRUE : SDL_FALSE);
    }
    SDL_Event ev;
    while (SDL_PollEvent(&ev))
        handleEvent(&ev);
    // The primary pointer: the held mouse, else the first finger down.
    bool held = impl_->mouseHeld;
    Vec2 at = impl_->mousePosition;
    // The map is ordered by id, so this takes the lowest id still touching: with fingers 2 and 5
    // down, finger 2 is primary. With nothing held, Input still gets the mouse position.
    if (!held && !impl_->fingers.empty()) {
        held = true;
        at = impl_->fingers.begin()->second;
    }
    in.setPointer(held, at);
}

}  // namespace engine
