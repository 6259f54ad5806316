// The demo UI as the game runs it: content's modules and the "Demo" scene, a scripted tap on
// its button, and an offscreen screenshot that must show the known swatch and the Arabic
// word drawn right to left.
#include "content/demo/DemoUi.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>

#include "content/Content.h"
#include "content/demo/Demo.h"
#include "content/demo/DemoHud.h"
#include "content/demo/DemoUiPicture.h"
#include "engine/core/Dump.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Utf8.h"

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

TEST_F(DemoUiTest, TheScreenshotShowsTheSwatchAndArabicRightToLeft) {
    start(true);
    auto* window = e.system<Window>();
    if (!window || !window->glContext()) GTEST_SKIP() << "no offscreen GL context here";
    const auto file = std::filesystem::temp_directory_path() /
                      ("kestrel_demo_ui_" + std::to_string(::getpid()) + ".png");
    ASSERT_TRUE(e.screenshot(file.string()));
    DemoUiPicture pic(file.string());
    ASSERT_TRUE(pic.ok());
    EXPECT_EQ(pic.width(), 1280);
    EXPECT_EQ(pic.height(), 720);
    EXPECT_TRUE(pic.swatchShows());
    EXPECT_EQ(pic.arabicReadsRightToLeft(), "");

    // The check itself: the same joined letters left in reading order must fail it.
    Text* word = e.find("ArabicTitle")->getComponent<Text>();
    std::u32string forms = utf8::decode(word->text);
    std::reverse(forms.begin(), forms.end());
    word->text = utf8::encode(forms);
    ASSERT_TRUE(e.screenshot(file.string()));
    EXPECT_NE(DemoUiPicture(file.string()).arabicReadsRightToLeft(), "");
    std::filesystem::remove(file);
}

}  // namespace
}  // namespace content::demo
