/*
 * Checks Window without a display, in its windowless and its offscreen mode, then the key names
 * and the frame pacer's intervals. Each window is added to an Engine as a system, so a test closes
 * it by letting the engine go out of scope.
 */
#include "engine/render/Window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/render/FramePacer.h"

namespace engine {
namespace {

TEST(Window, AHeadlessWindowHasItsSettingsSizeAndNoContext) {
    Engine e;
    e.log().setEcho(false);
    EXPECT_EQ(Window::screenSize(e), (Vec2{1280, 720}));
    Window::Settings s;
    s.visible = false;
    // Zero and negative sizes both end up as 1.
    s.width = 0;
    s.height = -20;
    auto& w = e.addSystem<Window>(e, s);
    EXPECT_FALSE(w.isOpen());
    EXPECT_EQ(w.glContext(), nullptr);
    EXPECT_EQ(w.size(), (Vec2{1, 1}));
    EXPECT_EQ(Window::screenSize(e), (Vec2{1, 1}));
    w.pushPointerEvent({3, PointerEvent::Phase::Down, {5, 5}, {}});
    EXPECT_EQ(w.pointerEvents().size(), 1u);
    e.frame(1.0f / 30);  // a new frame forgets the last one's events
    EXPECT_TRUE(w.pointerEvents().empty());
    w.swap();  // harmless without a window
}

TEST(Window, OffscreenWindowsHaveAGlContextAndTellListenersWhenTheyClose) {
    int closed = 0;
    {
        Engine e;
        e.log().setEcho(false);
        Window::Settings s;
        s.visible = false;
        s.offscreen = true;
        s.width = 320;
        s.height = 200;
        auto& w = e.addSystem<Window>(e, s);
        // Skipping depends on the machine: without a GL context the rest of this test cannot say
        // anything.
        if (!w.glContext()) GTEST_SKIP() << "no GL context on SDL's offscreen driver here";
        EXPECT_TRUE(w.isOpen());
        EXPECT_EQ(w.size(), (Vec2{320, 200}));
        w.addCloseListener([&] { ++closed; });
        // Added and removed at once. The step of 100 would show up if it still ran: 101 in place
        // of 1.
        w.removeCloseListener(w.addCloseListener([&] { closed += 100; }));
        e.frame(1.0f / 30);
        EXPECT_EQ(closed, 0);
    }
    // The engine's scope has ended, so the window is gone and the remaining listener has run
    // exactly once.
    EXPECT_EQ(closed, 1);
}

TEST(Window, KeysHaveTheGamesNames) {
    struct Case {
        SDL_Keycode code;
        const char* name;
    };
    for (const Case& c :
         {Case{SDLK_g, "G"}, Case{SDLK_LSHIFT, "Left Shift"}, Case{SDLK_INSERT, "Insert"},
          Case{SDLK_ESCAPE, "Escape"}, Case{SDLK_AC_BACK, "Escape"}, Case{SDLK_SPACE, "Space"},
          Case{SDLK_UP, "Up Arrow"}, Case{SDLK_7, "7"}, Case{SDLK_F12, "F12"},
          Case{SDLK_END, "End"}, Case{SDLK_DELETE, "Delete"}})
        EXPECT_EQ(Window::keyName(c.code), c.name);
    EXPECT_EQ(Window::keyName(SDLK_MUTE), "");
}

TEST(FramePacer, IntervalsFollowTheTargetThenTheDisplay) {
    struct Case {
        int target, display;
        double seconds;
    };
    // A target of 30 wins over a 144 Hz display; -1 follows the display; with the display unknown,
    // both -1 and 0 fall back to 60; 100000 is capped at kMaxRate.
    for (const Case& c : {Case{30, 144, 1.0 / 30}, Case{-1, 144, 1.0 / 144}, Case{-1, 0, 1.0 / 60},
                          Case{0, 0, 1.0 / 60}, Case{100000, 0, 1.0 / FramePacer::kMaxRate}})
        EXPECT_DOUBLE_EQ(FramePacer::interval(c.target, c.display), c.seconds);
    FramePacer p;
    EXPECT_FLOAT_EQ(p.beginFrame(), 1.0f / 60);
    EXPECT_GE(p.beginFrame(), 0);
}

}  // namespace
}  // namespace engine
