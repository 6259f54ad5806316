// What a newcomer meets first, through the real executable: a machine without a display, and
// a content folder that is not there.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

// A final newline adds no empty entry, so one message ended by a newline counts as one line.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);)
        out.push_back(l);
    return out;
}

// With both display variables unset, the driver name alone decides the result: 1 when the window
// cannot open, 0 when the offscreen driver provides one.
TEST(RunTest, WithoutADisplayTheWindowOpensOnlyOnANamedDriver) {
    struct Case {
        const char* videoDriver;  ///< SDL_VIDEODRIVER; null: unset
        int exitCode;
    };
    for (const Case& c : {Case{nullptr, 1}, Case{"offscreen", 0}}) {
        SCOPED_TRACE(c.videoDriver ? c.videoDriver : "no driver named");
        KestrelRun k("no-display");
        k.setEnv("DISPLAY", nullptr);
        k.setEnv("WAYLAND_DISPLAY", nullptr);
        k.setEnv("SDL_VIDEODRIVER", c.videoDriver);
        // The frame limit is what ends the offscreen case, since a windowed run has no default
        // time limit.
        ASSERT_EQ(k.run({"--scene", "Fixture-A", "--frames", "2", "--prefs", k.path("p.db")}),
                  c.exitCode)
            << k.stderrText();
        if (c.exitCode == 1) {
            const std::vector<std::string> err = lines(k.stderrText());
            ASSERT_EQ(err.size(), 1u) << k.stderrText();
            EXPECT_NE(err[0].find("no display"), std::string::npos);
            EXPECT_NE(err[0].find("--headless"), std::string::npos);
        }
    }
}

// The run is expected to finish with 0 even without its content, so the message on stderr is what
// tells the user.
TEST(RunTest, AMissingContentFolderIsNamedFirstAndOnce) {
    KestrelRun k("no-content");
    const std::string folder = k.path("nowhere");
    k.setEnv("KESTREL_CONTENT", folder.c_str());
    ASSERT_EQ(k.run({"--headless", "--frames", "3", "--prefs", k.path("p.db")}), 0);
    const std::vector<std::string> err = lines(k.stderrText());
    ASSERT_FALSE(err.empty());
    EXPECT_NE(err[0].find("content folder '" + folder + "' (KESTREL_CONTENT) is missing"),
              std::string::npos)
        << k.stderrText();
    int mentions = 0;
    // Counts lines that mention the folder, whatever their wording, so a second report from
    // elsewhere would fail the test.
    for (const std::string& l : err)
        mentions += l.find("content folder") != std::string::npos;
    EXPECT_EQ(mentions, 1);
}

}  // namespace
