/*
 * Drives the panel flags, the stage screen's back press and the panel flag writer through a real
 * engine, one frame at a time. The fixture builds a handler with three hidden panels and one
 * visible canvas; tests raise the class-wide flags directly and then run a frame so that the
 * handler's update sees them. The last two tests build their own engine because they need none of
 * those panels.
 */
#include "shell/CanvasHandler.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/Script.h"
#include "shell/BackButtonAccordingToScene.h"
#include "shell/DisableEnableAccordingToBackButton.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "shell/ShowThePanels.h"

namespace game {
namespace {

struct PanelFlagsTest : ::testing::Test {
    engine::Engine e;
    CanvasHandler* handler = nullptr;
    engine::GameObject *over = nullptr, *complete = nullptr, *quit = nullptr, *hud = nullptr;

    void SetUp() override {
        e.log().setEcho(false);
        auto hidden = [&](const char* name) {
            engine::GameObject& g = e.createObject(name);
            g.setActive(false);
            return &g;
        };
        over = hidden("GameOver");
        complete = hidden("GameComplete");
        quit = hidden("Quit");
        hud = &e.createObject("Hud");
        handler = &e.createObject("Handler").addComponent<CanvasHandler>();
        handler->GameOver = over;
        handler->GameComplete = complete;
        handler->Quit = quit;
        // The null entry comes first, so hiding the Hud also proves that an unset canvas does not
        // stop the loop.
        handler->CanvasesWhichYouWantToDisable = {nullptr, hud};
    }
};

TEST_F(PanelFlagsTest, FirstRaisedFlagOpensItsPanel) {
    CanvasHandler::GameQuit_bool = true;
    CanvasHandler::GameComplete_bool = true;
    e.frame(0.1f);
    EXPECT_TRUE(complete->activeSelf());  // complete comes before quit
    EXPECT_FALSE(quit->activeSelf());
    EXPECT_FALSE(hud->activeSelf());
    // Complete is still raised here, so game over must outrank it to open its panel.
    CanvasHandler::GameOver_bool = true;
    e.frame(0.1f);
    EXPECT_TRUE(over->activeSelf());
}

TEST_F(PanelFlagsTest, KeyboardShortcutsOnlyInDebugBuilds) {
    // The script presses G at time 0, so a single frame is enough. The expectations follow the
    // build type, which lets the test pass in debug and release alike.
    e.addSystem<engine::ScriptPlayer>(e, engine::parseScript("0 key G").actions);
    e.frame(0.1f);
    EXPECT_EQ(CanvasHandler::GameQuit_bool, e.device().isDebugBuild());
    EXPECT_EQ(quit->activeSelf(), e.device().isDebugBuild());
}

TEST_F(PanelFlagsTest, WakingClearsTheFlags) {
    CanvasHandler::GameOver_bool = true;
    // Adding the component wakes it at once, so no frame is needed; it clears flags that the
    // fixture's handler shares.
    e.createObject("Another").addComponent<CanvasHandler>();
    EXPECT_FALSE(CanvasHandler::GameOver_bool);
}

TEST(BackButtonTest, StageScreenBackPressAndTheObjectsThatFollowIt) {
    engine::Engine e;
    e.log().setEcho(false);
    // Both objects carry the same component and differ only in name, which decides how each one
    // reacts to the flag when the scene wakes.
    e.scenes().add(std::string(scene::kMainMenu), [](engine::Scene& s) {
        s.create(std::string(object::kCanvas)).addComponent<DisableEnableAccordingToBackButton>();
        s.create("SelectLevel").addComponent<DisableEnableAccordingToBackButton>();
    });
    engine::GameObject& g = e.createObject("Back");
    auto& back = g.addComponent<BackButtonAccordingToScene>();
    EXPECT_FALSE(BackButtonAccordingToScene::EnableSelectLevel);
    back.OrvandelSelection_To_SelectLevel = true;
    e.frame(0.1f);  // the pointer is not held
    EXPECT_EQ(e.activeSceneName(), "");
    // The component acts only while the pointer is held, so the same frame step that did nothing
    // before now changes the scene.
    e.input().setPointer(true, {10, 10});
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), scene::kMainMenu);
    // The awake of the new scene's back button clears the flag after the others read it:
    // here nothing clears it, so "Canvas" hides and the stage object shows.
    EXPECT_FALSE(e.find(object::kCanvas));
    EXPECT_TRUE(e.find("SelectLevel"));
}

TEST(ShowThePanelsTest, WritesItsFlags) {
    engine::Engine e;
    e.log().setEcho(false);
    e.createObject("Panels").addComponent<ShowThePanels>();
    e.frame(0.1f);
    EXPECT_TRUE(ShowThePanels::showPanels);
    EXPECT_EQ(e.prefs().getInt(pref::kShowRateUsPanel), 0);
    EXPECT_EQ(e.prefs().getInt(pref::kSTARTAPPADD), 1);
}

}  // namespace
}  // namespace game
