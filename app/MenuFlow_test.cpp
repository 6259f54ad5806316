// The menu as a player meets it, through the real executable: the first run's language
// chooser, the settings kept for the next run, and the menu chain to the level-loading panel.
#include <gtest/gtest.h>

#include "app/KestrelRun.h"
#include "shell/PrefKeys.h"
#include "shell/ShellNames.h"
#include "store/StoreNames.h"

namespace {

using app::testing::hasObject;
using app::testing::KestrelRun;

// The first run's dumps should show one of these two panels at a time: the chooser until a
// language is tapped, the main menu after it.
constexpr const char* kChooser = "Canvas/LoadingPanel/LocalizationPanel";
constexpr const char* kMainMenu = "Canvas/MainMenuPanel";

// The two runs of the executable have only prefs.db in common, so what the second shows of the
// first one's choices must have come through the store.
TEST(MenuFlowTest, FirstRunChoosesALanguageAndSettingsSurviveARestart) {
    KestrelRun k("menu-flow");
    const std::string prefs = k.path("prefs.db");
    // The loading bar is full after about ten seconds; the chooser holds its panel anyway.
    std::string first = k.write("first.txt", "3 dump " + k.path("chooser.json") +
                                                 "\n"
                                                 "25 dump " +
                                                 k.path("waiting.json") +
                                                 "\n"
                                                 "25.1 tap MenuManager2.SetFrench\n"
                                                 "28 dump " +
                                                 k.path("menu.json") +
                                                 "\n"
                                                 "28.1 tap ButtonScript.SettingMenu\n"
                                                 "29 tap ButtonScript.Hard_Setting\n"
                                                 "29.2 tap MusicToggle\n"
                                                 "30 quit\n");
    // The dumps are written while the script plays, so this run has to end before any of them can
    // be read; a nonzero exit stops the test here with the program's own error text.
    ASSERT_EQ(k.run({"--headless", "--script", first, "--prefs", prefs}), 0) << k.stderrText();

    // Both dumps come before the language tap at 25.1: one while the bar is still filling, one
    // long after it is full. Expecting the same of both shows that the chooser waits for a choice
    // and does not time out.
    for (const char* when : {"chooser.json", "waiting.json"}) {
        nlohmann::json d = k.json(when);
        EXPECT_EQ(d["scene"], std::string(game::scene::kMainMenu)) << when;
        EXPECT_TRUE(hasObject(d, kChooser)) << when;
        EXPECT_FALSE(hasObject(d, kMainMenu)) << when;
        // The key must be absent, not merely 0: nothing is recorded until a language is chosen.
        EXPECT_FALSE(d["prefs"].contains(std::string(game::pref::kLanguageIsSet))) << when;
    }
    nlohmann::json menu = k.json("menu.json");
    EXPECT_FALSE(hasObject(menu, kChooser));
    EXPECT_TRUE(hasObject(menu, kMainMenu));
    EXPECT_EQ(menu["prefs"][std::string(game::pref::kLanguageIsSet)], 1);
    EXPECT_EQ(menu["prefs"][std::string(game::pref::kLocale)], 14);
    EXPECT_EQ(menu["texts"]["Canvas/MainMenuPanel/PlayButton/Label"], "Jouer");

    // The second run on the same store: no chooser, French, and the settings as left.
    std::string second =
        k.write("second.txt", "14 dump " + k.path("again.json") +
                                  "\n"
                                  "14.1 tap PlayButton\n"
                                  "16 tap LevelButtonHandler.CityLevel_1\n"
                                  "18 tap Button_Which_Show_Weapon_OneByOne.LoadLevelFunc\n"
                                  "20 tap DogSelection.SelectButton\n"
                                  "21 dump " +
                                  k.path("loading-level.json") +
                                  "\n"
                                  "25 quit\n");
    ASSERT_EQ(
        k.run({"--headless", "--script", second, "--prefs", prefs, "--dump", k.path("end.json")}),
        0)
        << k.stderrText();
    nlohmann::json again = k.json("again.json");
    EXPECT_TRUE(hasObject(again, kMainMenu));
    EXPECT_FALSE(hasObject(again, kChooser));
    // Hard_Setting and MusicToggle were tapped after menu.json was written, so only this second
    // run can show that their values were kept.
    EXPECT_EQ(again["prefs"][std::string(game::pref::kDifficultLevel)], 2);
    EXPECT_EQ(again["prefs"][std::string(game::pref::kMusic1)], 1);
    EXPECT_EQ(again["texts"]["Canvas/MainMenuPanel/SettingsButton/Label"], "Paramètres");

    // Taken one second after the dog is selected, while the loading panel is still up.
    nlohmann::json loading = k.json("loading-level.json");
    EXPECT_TRUE(hasObject(loading, "Canvas/LoadingLevelSelection"));
    EXPECT_EQ(loading["prefs"][std::string(game::pref::kLevelSelected)], 1);
    EXPECT_EQ(loading["prefs"][std::string(game::pref::kLevelName)],
              std::string(game::scene::kEnv1));
    EXPECT_EQ(loading["prefs"][std::string(game::pref::kDog)], 1);
    // The level-loading panel asks for the mission scene once its hold is over.
    nlohmann::json end = k.json("end.json");
    // The script quits at 25, four seconds after the previous dump, which leaves the panel time to
    // ask. One matching log line is enough, and the quotes inside the search text keep a longer
    // scene name such as 'Env-10' from matching.
    bool asked = false;
    for (const auto& line : end["log"])
        asked |= line.get<std::string>().find("'Env-1'") != std::string::npos;
    EXPECT_TRUE(asked) << end["log"].dump(1);
}

}  // namespace
