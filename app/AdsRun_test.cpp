// The game from its first scene with the ad stand-ins: the facades start, the app-open ad
// shows on the return to the foreground and closes, and a second run writes the same log.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/KestrelRun.h"

namespace {

using app::testing::KestrelRun;

// Runs the real executable twice with the same services, script and preference path, and takes
// each run's log from the dump made just before quitting. Expected lines are looked up in the
// first log only; the final comparison of the two logs extends those findings to the second run.
std::vector<std::string> logOf(const nlohmann::json& dump) {
    std::vector<std::string> out;
    for (const auto& l : dump["log"])
        out.push_back(l.get<std::string>());
    return out;
}

bool has(const std::vector<std::string>& log, const std::string& line) {
    // A match needs the entire line, including its "info: " prefix; a partial match does not
    // count.
    return std::find(log.begin(), log.end(), line) != log.end();
}

TEST(AdsRunTest, FromLoadingTheAppOpenAdShowsOnTheForegroundAndRunsRepeat) {
    KestrelRun k("ads");
    const std::string services = k.write("services.txt", "network online\nmemory_mb 2048\n");
    const std::string script = k.write("s.txt",
                                       "14 app background\n"
                                       "15 app foreground\n"
                                       "16 tap Close\n"
                                       "17 dump " +
                                           k.path("end.json") + "\n17.1 quit\n");
    std::vector<std::string> logs[2];
    // Both runs dump to the same end.json, so each log is copied out before the next run replaces
    // the file. A non-zero exit ends the test at once, before an old dump could be read.
    for (auto& log : logs) {
        ASSERT_EQ(k.run({"--headless", "--services", services, "--script", script, "--prefs",
                         k.path("prefs.db")}),
                  0)
            << k.stderrText();
        log = logOf(k.json("end.json"));
    }
    const auto& log = logs[0];
    EXPECT_TRUE(has(log, "info: analytics: ent_mainMenu"));
    EXPECT_TRUE(has(log, "info: HandleAdLoaded event received"));
    EXPECT_TRUE(has(log, "info: HandleRewardedAdLoaded event received"));
    EXPECT_TRUE(has(log, "info: Zandt Ads initialization complete."));
    EXPECT_TRUE(has(log, "info: App State is Background"));
    EXPECT_TRUE(has(log, "info: App State is Foreground"));
    EXPECT_TRUE(has(log, "info: Displayed app open ad"));
    EXPECT_TRUE(has(log, "info: Closed app open ad"));
    EXPECT_EQ(logs[0], logs[1]) << "a run repeats exactly";
}

}  // namespace
