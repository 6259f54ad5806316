// Runs the real executable headless on the two fixture scenes and reads its dump.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct HeadlessTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrel-headless-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    int run(std::vector<std::string> args) {
        args.insert(args.begin(), KESTREL_EXE);
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        std::string errFile = (dir / "stderr.txt").string();
        posix_spawn_file_actions_t fa;
        posix_spawn_file_actions_init(&fa);
        posix_spawn_file_actions_addopen(&fa, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        pid_t pid = 0;
        int rc = posix_spawn(&pid, KESTREL_EXE, &fa, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&fa);
        if (rc != 0) return -1;
        int status = 0;
        waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
        return (dir / name).string();
    }
    std::string stderrText() {
        std::ifstream in(dir / "stderr.txt");
        return {std::istreambuf_iterator<char>(in), {}};
    }
};

TEST_F(HeadlessTest, TwoSceneRunWithScriptAndDump) {
    std::string script = write("s.txt",
                               "# go from A to B, press the marker, look, leave\n"
                               "1.5 tap FixtureMarker.Mark\n"
                               "1.6 dump " +
                                   (dir / "mid.json").string() +
                                   "\n"
                                   "2 quit\n");
    std::string prefs = (dir / "prefs.db").string(), dump = (dir / "end.json").string();
    ASSERT_EQ(run({"--headless", "--scene", "Fixture-A", "--script", script, "--prefs", prefs,
                   "--dump", dump}),
              0)
        << stderrText();
    std::ifstream in(dump);
    nlohmann::json j = nlohmann::json::parse(in);
    EXPECT_EQ(j["scene"], "Fixture-B");
    EXPECT_NEAR(j["unscaledTime"].get<double>(), 2.0, 0.05);
    EXPECT_GE(j["frame"].get<int>(), 59);
    EXPECT_EQ(j["timeScale"], 1.0);
    EXPECT_TRUE(j["prefs"]["Tapped"].is_number_integer());
    EXPECT_EQ(j["prefs"]["Tapped"], 1);
    EXPECT_TRUE(j["prefs"]["TappedAt"].is_number_float());
    EXPECT_EQ(j["prefs"]["TappedIn"], "Fixture-B");
    EXPECT_GE(j["prefs"]["FixtureTicks"].get<int>(), 29);
    ASSERT_EQ(j["objects"].size(), 1u);
    EXPECT_EQ(j["objects"][0]["path"], "Arrived");
    EXPECT_EQ(j["objects"][0]["components"][0], "FixtureMarker");
    EXPECT_TRUE(j["texts"].is_object());
    EXPECT_TRUE(j["log"].is_array());
    EXPECT_TRUE(fs::exists(dir / "mid.json"));

    // A second run on the same store sees what the first one saved at its exit.
    ASSERT_EQ(run({"--headless", "--scene", "Fixture-A", "--frames", "3", "--prefs", prefs,
                   "--dump", dump}),
              0);
    std::ifstream in2(dump);
    nlohmann::json k = nlohmann::json::parse(in2);
    EXPECT_EQ(k["prefs"]["Tapped"], 1);
    EXPECT_EQ(k["scene"], "Fixture-A");
    EXPECT_EQ(k["frame"], 3);
    EXPECT_EQ(k["objects"][0]["path"], "Mover");
    EXPECT_EQ(k["objects"][1]["path"], "Mover/Marker");
}

TEST_F(HeadlessTest, BadInputExitsWithTwoAndOneLine) {
    std::string bad = write("bad.txt", "0 tap A\n1 jump\n");
    EXPECT_EQ(run({"--headless", "--script", bad}), 2);
    EXPECT_NE(stderrText().find("line 2: unknown verb 'jump'"), std::string::npos);
    EXPECT_EQ(run({"--headless", "--script", (dir / "missing.txt").string()}), 2);
    EXPECT_NE(stderrText().find("cannot read script"), std::string::npos);
    EXPECT_EQ(run({"--headless", "--scene", "Nowhere"}), 2);
    EXPECT_NE(stderrText().find("no scene named 'Nowhere'"), std::string::npos);
    EXPECT_EQ(run({"--frobnicate"}), 2);
    EXPECT_EQ(run({"--help"}), 0);
}

}  // namespace
