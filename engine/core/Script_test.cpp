/*
 * Checks the script parser on short texts and the player through whole engine frames. The player
 * tests parse a script, add a player as a system, step the engine by fixed amounts and look at the
 * input, log or components after a step. The expected values rest on the clock having moved by the
 * frame's length before the player runs: the first 0.1 s frame plays at 0.1, not at 0.
 */
#include "engine/core/Script.h"

#include <gtest/gtest.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

TEST(ScriptParse, ReadsActionsInTimeOrder) {
    ScriptParse p = parseScript(
        "# a comment\n"
        "1.5 tap CanvasPanelHandler.PlayButton\r\n"
        "0 axis \"Joystick Move Y\" 1 2   # trailing comment\n"
        "\n"
        "0 button Fire press\n"
        "2 drag 100 -20 0.5\n"
        "3 key \"Left Shift\"\n"
        "4 dump out.json\n"
        "5 quit\n");
    ASSERT_TRUE(p.ok()) << p.error;
    // Nine lines of text give seven actions: the comment and the blank line count for line numbers
    // but add nothing.
    ASSERT_EQ(p.actions.size(), 7u);
    EXPECT_EQ(p.actions[0].verb, "axis");
    EXPECT_EQ(p.actions[0].args, (std::vector<std::string>{"Joystick Move Y", "1", "2"}));
    EXPECT_EQ(p.actions[1].verb, "button");  // equal times keep their order
    // The tap stands second in the text but is sorted behind the two actions at 0. The match also
    // shows that the carriage return was cut off its line.
    EXPECT_EQ(p.actions[2].args[0], "CanvasPanelHandler.PlayButton");
    EXPECT_EQ(p.actions[2].line, 2);
    EXPECT_EQ(p.actions[4].args[0], "Left Shift");
}

TEST(ScriptParse, MalformedLinesNameTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"0 tap A\nsoon tap B\n", "line 2: expected a time"},
        {"0 fly away\n", "line 1: unknown verb 'fly'"},
        {"0 tap\n", "line 1: wrong number of arguments for 'tap'"},
        {"0 button Fire sideways\n", "line 1: button takes down, up or press"},
        {"0 axis X fast\n", "line 1: 'fast' is not a number"},
        {"\n\n0 tap \"Open\n", "line 3: unterminated quote"},
        {"-1 quit\n", "line 1: expected a time"},
        {"0 drag 1 1 0\n", "line 1: drag needs a duration above 0"},
        {"7\n", "line 1: missing verb"},
        {"0 app sleep\n", "line 1: app takes background or foreground"},
        {"0 service network\n", "line 1: wrong number of arguments for 'service'"},
    };
    for (const Case& c : cases) {
        ScriptParse p = parseScript(c.text);
        EXPECT_FALSE(p.ok()) << c.text;
        // rfind from position 0 matches at the start alone, so a case may give just the beginning
        // of a message.
        EXPECT_EQ(p.error.rfind(c.error, 0), 0u) << p.error;
        // The first case has a good line before the bad one, and its action must be gone too.
        EXPECT_TRUE(p.actions.empty());
    }
}

TEST(ScriptPlayer, DrivesInputOnTheUnscaledClock) {
    Engine e;
    e.log().setEcho(false);
    ScriptParse p = parseScript(
        "0 button Fire press\n"
        "0 axis Horizontal 0.5 0.3\n"
        "0 drag 90 30 0.3\n"
        "0.2 key G\n"
        "0.5 quit\n");
    ASSERT_TRUE(p.ok());
    auto& player = e.addSystem<ScriptPlayer>(e, p.actions);
    // At scale 0 a player on scaled time would not reach the actions at 0.2 and 0.5.
    e.time().setTimeScale(0);  // the script runs on unscaled time
    Vec2 look;
    e.frame(0.1f);
    EXPECT_TRUE(e.input().buttonDown("Fire"));
    EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), 0.5f);
    // The drag's rate is 300 and 100 a second, so the first three frames get 30 and 10 each and
    // the fourth adds nothing.
    look += e.input().lookDelta();
    e.frame(0.1f);
    EXPECT_FALSE(e.input().button("Fire"));
    EXPECT_TRUE(e.input().buttonUp("Fire"));
    look += e.input().lookDelta();
    EXPECT_TRUE(e.input().keyDown("g"));
    e.frame(0.1f);
    EXPECT_FALSE(e.input().key("G"));
    look += e.input().lookDelta();
    e.frame(0.1f);
    // The axis was set at 0.1 for 0.3 s, so it falls back to zero in the frame at 0.4.
    EXPECT_FLOAT_EQ(e.input().axis("Horizontal"), 0.0f);
    look += e.input().lookDelta();
    EXPECT_NEAR(look.x, 90, 1e-3);
    EXPECT_NEAR(look.y, 30, 1e-3);
    EXPECT_FALSE(e.quitRequested());
    e.frame(0.1f);
    EXPECT_TRUE(e.quitRequested());
    EXPECT_TRUE(player.finished());
}

// The app's background and foreground reach components as the window's events do; verbs the
// player leaves to the modules go to the first module that takes them, or to the log.
struct Pauses : Behaviour<Pauses> {
    // One letter a call, so the string shows both order and count.
    std::string heard;
    void onApplicationPause(bool paused) override { heard += paused ? "B" : "F"; }
};
struct Taker : System {
    std::vector<std::string> got;
    bool scriptCommand(std::string_view verb, const std::vector<std::string>& args) override {
        if (verb != "service") return false;
        got.push_back(args[0] + "=" + args[1]);
        return true;
    }
};

TEST(ScriptPlayer, AppAndModuleVerbs) {
    Engine e;
    e.log().setEcho(false);
    auto& pauses = e.createObject("p").addComponent<Pauses>();
    ScriptParse p = parseScript(
        "0 app background\n"
        "0.1 app foreground\n"
        "0.1 service network offline\n");
    ASSERT_TRUE(p.ok()) << p.error;
    e.addSystem<ScriptPlayer>(e, p.actions);
    e.frame(0.05f);
    EXPECT_EQ(pauses.heard, "B");
    // The script has to go on while the app is paused, or the foreground action would not be
    // reached.
    e.frame(0.05f);
    EXPECT_EQ(pauses.heard, "BF");
    EXPECT_TRUE(e.log().contains("no module takes 'service'"));

    Engine e2;
    e2.log().setEcho(false);
    auto& taker = e2.addSystem<Taker>();
    e2.addSystem<ScriptPlayer>(e2, p.actions);
    // One frame of 0.2 s makes all three actions due at once.
    e2.frame(0.2f);
    EXPECT_EQ(taker.got, std::vector<std::string>{"network=offline"});
    EXPECT_FALSE(e2.log().contains("no module takes"));
}

}  // namespace
}  // namespace engine
