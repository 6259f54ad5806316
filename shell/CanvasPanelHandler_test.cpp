/*
 * Checks which panels are open after the menu scene wakes and how the buttons move between them.
 * The fixture registers a scene builder that creates the registry and eight panels, each with a
 * canvas group and a fader, and binds them to the registry's fields. Each load runs the builder
 * again, so every case starts from fresh, active panels. Tests store preferences first, because
 * the registry reads the panel number only when it wakes.
 */
#include "shell/CanvasPanelHandler.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "shell/FadeCanvas.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"

namespace game {
namespace {

// The order matters twice: it must match the field array in SetUp index by index, and the expected
// lists below must follow it, because open() returns names in this order.
constexpr const char* kPanels[] = {
    "LoadingPanel",    "MainMenuPanel",     "FreeAndLevel_WeaponSelection",
    "WeaponSelection", "LevelSelection",    "DogSelection",
    "ModeLevel_Zoo",   "ModeLevel_Mountain"};

/// The menu's panel registry with every panel it knows, all starting active.
struct CanvasPanelHandlerTest : ::testing::Test {
    engine::Engine e;
    void SetUp() override {
        e.log().setEcho(false);
        e.scenes().add(std::string(scene::kMainMenu), [](engine::Scene& s) {
            engine::GameObject& reg = s.create("Registry");
            auto& h = reg.addComponent<CanvasPanelHandler>();
            engine::Ref<engine::GameObject>* fields[] = {
                &h.LoadingPanel,    &h.MainMenuPanel,     &h.FreeAndLevel_WeaponSelection,
                &h.WeaponSelection, &h.LevelSelection,    &h.DogSelection,
                &h.ModeLevel_Zoo,   &h.ModeLevel_Mountain};
            for (size_t i = 0; i < std::size(kPanels); ++i) {
                engine::GameObject& p = s.create(kPanels[i]);
                p.addComponent<engine::CanvasGroup>();
                p.addComponent<FadeCanvas>();
                *fields[i] = &p;
            }
        });
        // An empty scene is enough, as the test only looks at the active scene's name.
        e.scenes().add(std::string(scene::kLevel), [](engine::Scene&) {});
    }
    // Finding an object by name succeeds only while it is active, so the names returned are those
    // of the open panels.
    std::vector<std::string> open() {
        std::vector<std::string> out;
        for (const char* p : kPanels)
            if (e.find(p)) out.push_back(p);
        return out;
    }
};

// Three panels appear in every list because waking never closes them. That is why 2 and 5 give the
// same result as 3 and 7: their panel is already open.
TEST_F(CanvasPanelHandlerTest, PanelNumberOpensItsPanel) {
    struct Case {
        int value;  ///< -1: no key stored
        std::vector<std::string> open;
    } cases[] = {
        {-1,
         {"LoadingPanel", "FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {0,
         {"LoadingPanel", "FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {1,
         {"MainMenuPanel", "FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {2, {"FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {3, {"FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {4,
         {"FreeAndLevel_WeaponSelection", "LevelSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {5, {"FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
        {7, {"FreeAndLevel_WeaponSelection", "ModeLevel_Zoo", "ModeLevel_Mountain"}},
    };
    for (const Case& c : cases) {
        if (c.value < 0) {
            // Deleting the key covers a first run, which must behave like a stored 0.
            e.prefs().deleteKey(pref::kPanelNumber);
        } else {
            e.prefs().setInt(pref::kPanelNumber, c.value);
        }
        e.loadSceneNow(scene::kMainMenu);
        EXPECT_EQ(open(), c.open) << "PanelNumber " << c.value;
        EXPECT_EQ(CanvasPanelHandler::Instance->gameObject().name(), "Registry");
    }
}

TEST_F(CanvasPanelHandlerTest, MenuButtons) {
    e.prefs().setInt(pref::kPanelNumber, 1);
    e.loadSceneNow(scene::kMainMenu);
    CanvasPanelHandler& h = *CanvasPanelHandler::Instance.get();
    // The steps from here on build on each other, so their order matters: each button starts from
    // the panels and fader flags the one before it left.
    h.PlayButton();
    EXPECT_FALSE(h.LevelSelection->activeSelf());  // the fade starts at the next call pass
    // One step of 0.1 s at the default Speed of 1 lowers alpha by at most 0.1, so the fade cannot
    // finish and clear StartFadeIn before it is checked.
    e.frame(0.1f);
    EXPECT_TRUE(h.MainMenuPanel->getComponent<FadeCanvas>()->StartFadeIn);
    EXPECT_TRUE(h.LevelSelection->activeSelf());

    h.LevelSelection_Back();
    EXPECT_TRUE(h.MainMenuPanel->activeSelf());
    EXPECT_FALSE(h.LevelSelection->activeSelf());
    EXPECT_FALSE(h.MainMenuPanel->getComponent<FadeCanvas>()->StartFadeIn);

    h.WeaponSelection_Back();
    EXPECT_TRUE(h.LevelSelection->getComponent<FadeCanvas>()->LevelSelectionToWeaponSelection);

    e.prefs().setInt(pref::kZooEnv, 0);
    h.ZooLevel();
    // Checking for the key itself shows that the refused press wrote nothing, not even a default.
    EXPECT_FALSE(e.prefs().hasKey(pref::kModeSelected));
    h.CityLevel();
    EXPECT_EQ(e.prefs().getInt(pref::kModeSelected), 1);

    h.CharacterSelection_SelectButton();
    // The requested scene becomes active during a frame, not inside the button call.
    e.frame(0.1f);
    EXPECT_EQ(e.activeSceneName(), scene::kLevel);
}

}  // namespace
}  // namespace game
