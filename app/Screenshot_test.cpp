// Runs the real executable on the demo scene with a picture at the end: headless on an
// offscreen GL context, and in the window's real-time loop (SDL's offscreen driver in tests).
#include <gtest/gtest.h>
#include <spawn.h>
#include <stb_image.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/demo/DemoUiPicture.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

int run(std::vector<std::string> args) {
    args.insert(args.begin(), KESTREL_EXE);
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, KESTREL_EXE, nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

/// Width, height and how many distinct colours a PNG has; zeros when it cannot be read.
struct PictureFacts {
    int width = 0, height = 0;
    size_t colours = 0;
};

PictureFacts facts(const fs::path& file) {
    PictureFacts f;
    int n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &f.width, &f.height, &n, 3);
    if (!data) return f;
    std::vector<bool> seen(1 << 15);
    for (size_t i = 0; i < size_t(f.width) * size_t(f.height) * 3; i += 3) {
        size_t key = size_t(data[i] >> 3) << 10 | size_t(data[i + 1] >> 3) << 5 | data[i + 2] >> 3;
        if (!seen[key]) ++f.colours;
        seen[key] = true;
    }
    stbi_image_free(data);
    return f;
}

/// Whether this machine gives an offscreen GL context, as the executable will ask for.
bool offscreenGl() {
    engine::Engine e;
    e.log().setEcho(false);
    engine::Window::Settings s;
    s.visible = false;
    s.offscreen = true;
    return e.addSystem<engine::Window>(e, s).glContext() != nullptr;
}

struct ScreenshotTest : ::testing::Test {
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("kestrel-shot-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        if (!offscreenGl()) GTEST_SKIP() << "no GL context on SDL's offscreen driver here";
    }
    void TearDown() override { fs::remove_all(dir); }
};

TEST_F(ScreenshotTest, HeadlessRunsDrawTheirLastFrameAndScriptedPictures) {
    const fs::path end = dir / "end.png", mid = dir / "mid.png", script = dir / "s.txt";
    std::FILE* f = std::fopen(script.c_str(), "w");
    ASSERT_NE(f, nullptr);
    std::fprintf(f, "0.5 screenshot %s\n", mid.c_str());
    std::fclose(f);
    ASSERT_EQ(run({"--headless", "--scene", "Demo", "--seconds", "1", "--script", script.string(),
                   "--screenshot", end.string(), "--prefs", (dir / "p.db").string()}),
              0);
    for (const fs::path& p : {end, mid}) {
        PictureFacts pic = facts(p);
        EXPECT_EQ(pic.width, 1280) << p;
        EXPECT_EQ(pic.height, 720) << p;
        EXPECT_GT(pic.colours, 50u) << p << " is nearly blank";
    }
}

TEST_F(ScreenshotTest, TheWindowedLoopRunsAndDraws) {
    const fs::path end = dir / "window.png";
    ASSERT_EQ(run({"--scene", "Demo", "--frames", "4", "--screenshot", end.string(), "--prefs",
                   (dir / "p.db").string()}),
              0);
    PictureFacts pic = facts(end);
    EXPECT_EQ(pic.width, 1280);
    EXPECT_GT(pic.colours, 50u);
}

// The demo's canvas through the real executable: a known widget's pixels, the Arabic word
// drawn right to left, and scripted taps pressing its controls.
TEST_F(ScreenshotTest, TheDemoUiShowsItsWidgetsAndArabicRightToLeft) {
    const fs::path shot = dir / "ui.png", dump = dir / "ui.json", script = dir / "ui.txt";
    std::ofstream(script) << "0.3 tap PlayButton\n0.4 tap SoundToggle\n";
    ASSERT_EQ(run({"--headless", "--scene", "Demo", "--seconds", "1", "--script", script.string(),
                   "--screenshot", shot.string(), "--dump", dump.string(), "--prefs",
                   (dir / "p.db").string()}),
              0);
    content::demo::DemoUiPicture pic(shot.string());
    ASSERT_TRUE(pic.ok());
    EXPECT_TRUE(pic.swatchShows());
    EXPECT_EQ(pic.arabicReadsRightToLeft(), "");
    nlohmann::json d = nlohmann::json::parse(std::ifstream(dump), nullptr, false);
    EXPECT_EQ(d["texts"]["DemoCanvas/WidgetPanel/StatusBox/Status"],
              "Presses: 1   Aim: 0.30   Sound: off");
}

}  // namespace
