// The desktop bindings fed by real SDL events: the window reads them in the input step and the
// UI writes the bound axes into Input.
#include "engine/ui/InputBindings.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/ui/InputFeed.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct KeysCase {
    std::vector<const char*> held;
    float horizontal, vertical;
    bool jump;
    std::vector<const char*> released = {};  ///< pressed, then let go before the feed
};

// The keys held drive their axes and buttons; keys let go again (one pressed and let go twice
// too) drive nothing.
TEST(InputBindingsTest, KeyAxesSumPerAxisAndStayWithinOne) {
    InputBindings b = InputBindings::defaults();
    b.keyButtons.push_back({"Jump", "Space"});
    const KeysCase cases[] = {
        {{}, 0, 0, false},
        {{"D"}, 1, 0, false},
        {{"A", "W"}, -1, 1, false},
        {{"D", "Right Arrow"}, 1, 0, false},  // both bindings of one axis: still 1
        {{"A", "Right Arrow"}, 0, 0, false},  // opposite bindings cancel
        {{"S", "Down Arrow", "Up Arrow"}, 0, -1, false},
        {{"Space"}, 0, 0, true},
        {{}, 0, 0, false, {"D", "Space", "W"}},
        {{"A"}, -1, 0, false, {"Space", "W"}},
        {{"W"}, 0, 1, true, {"D"}},
        {{}, 0, 0, false, {"W", "W"}},  // pressed twice and let go twice
    };
    for (const KeysCase& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << c.held.size() << " held, " << c.released.size() << " let go");
        Log log;
        log.setEcho(false);
        Input input(log);
        for (const char* k : c.released)
            input.setKey(k, true);
        for (const char* k : c.released)
            input.setKey(k, false);
        for (const char* k : c.held)
            input.setKey(k, true);
        input.setKey(c.jump ? "Space" : "Left Shift", c.jump);
        EXPECT_EQ(input.anyKeyHeld(), !c.held.empty());
        InputFeed out;
        b.feed(input, {}, out);
        EXPECT_EQ(out.axis("Horizontal"), c.horizontal);
        EXPECT_EQ(out.axis("Vertical"), c.vertical);
        EXPECT_EQ(out.button("Jump"), c.jump);
        EXPECT_EQ(out.axes().size(), size_t(c.horizontal != 0) + size_t(c.vertical != 0));
    }
}

constexpr const char* kWheel = "Mouse Scroll Wheel";

SDL_Event wheel(float y, Uint32 direction = SDL_MOUSEWHEEL_NORMAL, Uint32 which = 0) {
    SDL_Event ev{};
    ev.type = SDL_MOUSEWHEEL;
    ev.wheel.which = which;
    ev.wheel.y = int(y);
    ev.wheel.preciseY = y;
    ev.wheel.direction = direction;
    return ev;
}

struct WheelTest : ::testing::Test {
    Engine engine;
    Window* window = nullptr;
    UiSystem* ui = nullptr;

    void SetUp() override {
        engine.log().setEcho(false);
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");  // a window that reads events, unseen
        Window::Settings s;
        s.width = 320;
        s.height = 200;
        window = &engine.addSystem<Window>(engine, s);
        if (!window->isOpen()) GTEST_SKIP() << "no window on SDL's offscreen driver here";
        ui = &engine.addSystem<UiSystem>(engine);
        ui->bindings().mouseWheelAxis = kWheel;
        ui->bindings().declare(engine.input());
        frame();  // the window's own start-up events
    }
    void frame() { engine.frame(1.0f / 30); }
};

TEST_F(WheelTest, TheWheelTurnsItsAxisForTheFrameItTurns) {
    struct Case {
        const char* what;
        std::vector<SDL_Event> events;
        float axis;
    };
    const Case cases[] = {
        {"one notch away", {wheel(1)}, 1},
        {"two notches toward, in one frame", {wheel(-1), wheel(-1)}, -2},
        {"a touchpad's fraction", {wheel(0.25f)}, 0.25f},
        {"flipped by the system", {wheel(1, SDL_MOUSEWHEEL_FLIPPED)}, -1},
        {"from a touch screen's mouse", {wheel(1, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)}, 0},
        {"nothing", {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (SDL_Event ev : c.events)
            ASSERT_EQ(SDL_PushEvent(&ev), 1) << SDL_GetError();
        frame();
        EXPECT_FLOAT_EQ(engine.input().axis(kWheel), c.axis);
        EXPECT_FLOAT_EQ(window->mouseWheel().y, c.axis);
        frame();  // it stops with the wheel
        EXPECT_FLOAT_EQ(engine.input().axis(kWheel), 0);
    }
}

TEST_F(WheelTest, UnboundOrSwitchedOffTheWheelDrivesNothing) {
    for (bool unbind : {true, false}) {
        SCOPED_TRACE(unbind ? "no axis named" : "bindings off");
        if (unbind)
            ui->bindings().mouseWheelAxis.clear();
        else
            ui->bindings().enabled = false;
        SDL_Event ev = wheel(1);
        SDL_PushEvent(&ev);
        frame();
        EXPECT_FLOAT_EQ(engine.input().axis(kWheel), 0);
        ui->bindings().mouseWheelAxis = kWheel;
    }
}

}  // namespace
}  // namespace engine
