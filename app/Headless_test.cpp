// Runs the real executable headless on the two fixture scenes and reads its dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/KestrelRun.h"
#include "content/fixtures/Fixtures.h"

namespace {

using app::testing::KestrelRun;
namespace fixtures = content::fixtures;

TEST(HeadlessTest, TwoSceneRunWithScriptAndDump) {
    KestrelRun k("headless");
    // The tap is timed for after the change of scene, and the dump 0.1 s later shows the run
    // already in the second one.
    std::string script = k.write("s.txt",
                                 "# go from A to B, press the marker, look, leave\n"
                                 "1.5 tap FixtureMarker.Mark\n"
                                 "1.6 dump " +
                                     k.path("mid.json") +
                                     "\n"
                                     "2 quit\n");
    const std::string prefs = k.path("prefs.db");
    // `--dump` records the state at the exit, here the script's quit at 2 s, while the script's
    // own dump verb writes mid.json during the run.
    ASSERT_EQ(k.run({"--headless", "--scene", "Fixture-A", "--script", script, "--prefs", prefs,
                     "--dump", k.path("end.json")}),
              0)
        << k.stderrText();
    nlohmann::json j = k.json("end.json");
    EXPECT_EQ(j["scene"], std::string(fixtures::kSecond));
    EXPECT_NEAR(j["unscaledTime"].get<double>(), 2.0, 0.05);
    // 59 frames in 2 s comes to about 30 a second.
    EXPECT_GE(j["frame"].get<int>(), 59);
    EXPECT_EQ(j["timeScale"], 1.0);
    // The type is checked apart from the value, because the JSON library compares 1 and 1.0 as
    // equal: an integer that came back from the store as a float would pass the next line.
    EXPECT_TRUE(j["prefs"][std::string(fixtures::kTappedKey)].is_number_integer());
    EXPECT_EQ(j["prefs"][std::string(fixtures::kTappedKey)], 1);
    EXPECT_TRUE(j["prefs"][std::string(fixtures::kTappedAtKey)].is_number_float());
    EXPECT_EQ(j["prefs"][std::string(fixtures::kTappedInKey)], std::string(fixtures::kSecond));
    EXPECT_GE(j["prefs"][std::string(fixtures::kTicksKey)].get<int>(), 29);
    // Asserted, since the next lines index the first object.
    ASSERT_EQ(j["objects"].size(), 1u);
    EXPECT_EQ(j["objects"][0]["path"], "Arrived");
    EXPECT_EQ(j["objects"][0]["components"][0], "FixtureMarker");
    EXPECT_TRUE(j["texts"].is_object());
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_EQ(k.json("mid.json")["scene"], std::string(fixtures::kSecond));

    // A second run on the same store sees what the first one saved at its exit.
    ASSERT_EQ(k.run({"--headless", "--scene", "Fixture-A", "--frames", "3", "--prefs", prefs,
                     "--dump", k.path("end.json")}),
              0);
    // The second run wrote over end.json, so it is read again; `j` still holds the first run's
    // values.
    nlohmann::json again = k.json("end.json");
    // This run has no script and so no tap: the 1 can only come from the store that both runs
    // share.
    EXPECT_EQ(again["prefs"][std::string(fixtures::kTappedKey)], 1);
    EXPECT_EQ(again["scene"], std::string(fixtures::kFirst));
    // `--frames 3` ends the run by itself after three frames, still in the first scene.
    EXPECT_EQ(again["frame"], 3);
    EXPECT_EQ(again["objects"][0]["path"], "Mover");
    EXPECT_EQ(again["objects"][1]["path"], "Mover/Marker");
}

TEST(HeadlessTest, BadInputExitsWithTwoAndOneLine) {
    KestrelRun k("headless-bad");
    const std::string bad = k.write("bad.txt", "0 tap A\n1 jump\n");
    // Refused before the store is opened: the run's own error is all it says.
    const struct {
        std::vector<std::string> args;
        // A fragment to be found in the error line, not the whole of it.
        const char* error;
    } cases[] = {
        {{"--headless", "--script", bad}, "line 2: unknown verb 'jump'"},
        {{"--headless", "--script", k.path("missing.txt")}, "cannot read script"},
        {{"--headless", "--scene", "Nowhere"}, "no scene named 'Nowhere'"},
        {{"--headless", "--services", k.path("missing.txt")}, "cannot read services"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // 2 is kestrel's own refusal; a run that could not start or was killed gives -1 and fails
        // here.
        EXPECT_EQ(k.run(c.args), 2);
        // Each run empties stderr.txt before writing, so this holds the present case's output
        // alone.
        const std::string err = k.stderrText();
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        // Exactly one newline: a second message, or a usage text after the error, would fail.
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
    EXPECT_EQ(k.run({"--help"}), 0);
}

// The services file and the script's `service` verb reach the stand-ins; bad settings are
// log lines and the run goes on.
TEST(HeadlessTest, ServiceSettingsFromFileAndScript) {
    KestrelRun k("headless-services");
    // One valid and one bad setting. A bad value inside the file must not stop the run, whereas a
    // services file that cannot be read ends it with 2.
    std::string settings = k.write("services.txt", "memory_mb 1199\nfill maybe\n");
    std::string script = k.write("s.txt",
                                 "0.1 service network offline\n"
                                 "0.2 service bogus 1\n"
                                 "0.3 app background\n"
                                 "0.4 app foreground\n"
                                 "0.5 quit\n");
    // No `--prefs` on purpose: the store then goes under XDG_DATA_HOME, which `KestrelRun` points
    // at its own folder, and the check on kestrel/prefs.db relies on that.
    ASSERT_EQ(k.run({"--headless", "--scene", "Fixture-A", "--services", settings, "--script",
                     script, "--dump", k.path("d.json")}),
              0);
    nlohmann::json d = k.json("d.json");
    EXPECT_TRUE(std::filesystem::exists(k.path("kestrel/prefs.db")))
        << "a run without --prefs must keep its store in the run's own folder";
    // The lines are joined so that both messages can be searched for wherever they stand in the
    // log.
    std::string log;
    for (const auto& l : d["log"])
        log += l.get<std::string>() + "\n";
    // The first message comes from the settings file, the next from the script's `service` verb,
    // so both ways in are covered.
    EXPECT_NE(log.find("'maybe' is not a value of 'fill'"), std::string::npos) << log;
    EXPECT_NE(log.find("unknown setting 'bogus'"), std::string::npos) << log;
    EXPECT_EQ(d["scene"], "Fixture-A");
}

}  // namespace
