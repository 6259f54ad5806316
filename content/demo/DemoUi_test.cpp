// The demo UI as the game runs it: content's modules and the "Demo" scene, a scripted tap on
// its button, and an offscreen screenshot that must show the known swatch and the Arabic
// word drawn right to left.
#include "content/demo/DemoUi.h"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>

#include "content/Content.h"
#include "content/demo/Demo.h"
#include "content/demo/DemoHud.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/ui/UiSystem.h"

namespace content::demo {
namespace {

using namespace engine;

struct DemoUiTest : ::testing::Test {
    Engine e;
    void start(bool pictures) {
        e.log().setEcho(false);
        registerScenes(e.scenes());
        SystemSettings s;
        s.pictures = pictures;
        installSystems(e, s);
        ASSERT_NE(e.system<UiSystem>(), nullptr);
        ASSERT_TRUE(e.loadSceneNow(kSceneName));
        e.frame(1.0f / 30);
    }
};

TEST_F(DemoUiTest, ItsControlsAnswerScriptedTaps) {
    start(false);
    GameObject* canvas = e.find(kUiCanvas);
    ASSERT_NE(canvas, nullptr);
    DemoHud* hud = canvas->getComponent<DemoHud>();
    EXPECT_TRUE(e.tap("PlayButton"));
    EXPECT_TRUE(e.tap("DemoHud.Play"));
    EXPECT_EQ(hud->presses, 2);
    EXPECT_TRUE(e.tap("FireButton"));
    EXPECT_TRUE(e.input().buttonDown("Fire"));
    e.frame(1.0f / 30);
    Dump d(e);
    EXPECT_EQ(d.json()["texts"]["DemoCanvas/WidgetPanel/StatusBox/Status"],
              "Presses: 2   Aim: 0.30   Sound: on");
}

/// RGBA8 rows of a PNG, top row first.
struct Picture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
    /// The pixel at (x, y) with y up from the bottom, as the UI places things.
    const uint8_t* at(int x, int y) const {
        return &rgba[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
    }
};

Picture read(const std::filesystem::path& file) {
    Picture p;
    int n = 0;
    stbi_uc* data = stbi_load(file.c_str(), &p.width, &p.height, &n, 4);
    if (data) {
        p.rgba.assign(data, data + size_t(p.width) * size_t(p.height) * 4);
        stbi_image_free(data);
    }
    return p;
}

TEST_F(DemoUiTest, TheScreenshotShowsTheSwatchAndArabicRightToLeft) {
    start(true);
    auto* window = e.system<Window>();
    if (!window || !window->glContext()) GTEST_SKIP() << "no offscreen GL context here";
    const auto file = std::filesystem::temp_directory_path() / "kestrel_demo_ui.png";
    ASSERT_TRUE(e.screenshot(file.string()));
    Picture pic = read(file);
    std::filesystem::remove(file);
    ASSERT_EQ(pic.width, 1280);
    ASSERT_EQ(pic.height, 720);

    // The swatch's inside is exactly its colour.
    const Vec2 c = kSwatchRect.center();
    const uint8_t* px = pic.at(int(c.x), int(c.y));
    EXPECT_GT(px[0], 240);
    EXPECT_LT(px[1], 15);
    EXPECT_GT(px[2], 240);

    // In the Arabic word, the alef (the last letter, the tallest stroke) must be at the left
    // end: find the ink and compare how high it reaches at each end.
    const Rect r = kArabicRect;
    int left = int(r.right()), right = int(r.x), bottom = int(r.top()), top = int(r.y);
    std::vector<int> columnTop(size_t(r.width), -1);
    for (int x = int(r.x); x < int(r.right()); ++x)
        for (int y = int(r.y); y < int(r.top()); ++y) {
            const uint8_t* p = pic.at(x, y);
            if (p[0] + p[1] + p[2] < 3 * 128) continue;  // the dark panel
            left = std::min(left, x);
            right = std::max(right, x);
            bottom = std::min(bottom, y);
            top = std::max(top, y);
            columnTop[size_t(x - int(r.x))] = std::max(columnTop[size_t(x - int(r.x))], y);
        }
    ASSERT_LT(left, right) << "no Arabic ink found";
    const int width = right - left + 1;
    auto highest = [&](int from, int to) {
        int h = -1;
        for (int x = from; x < to; ++x)
            h = std::max(h, columnTop[size_t(x - int(r.x))]);
        return h;
    };
    const int leftTop = highest(left, left + width / 5);
    const int restTop = highest(left + width / 3, right + 1);
    EXPECT_EQ(leftTop, top) << "the tallest stroke is not at the left end";
    EXPECT_GT(leftTop - restTop, (top - bottom) / 5) << "the alef does not stand out";
}

}  // namespace
}  // namespace content::demo
