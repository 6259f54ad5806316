// The menu from a saved store through the real executable: four missions done, so the stage
// screen opens on stage 5; its launch, both weapon carousels (weapon 2 bought on the
// primary), a clip bought on the upgrade panel, the dogs with a locked one on the way, and
// the level-loading panel asking for the stage's scene with the keys the mission reads.
#include <gtest/gtest.h>

#include "app/KestrelRun.h"
#include "engine/core/Log.h"
#include "engine/core/Prefs.h"
#include "missions/MissionNames.h"
#include "shell/PrefKeys.h"
#include "store/StoreNames.h"

namespace {

using app::testing::hasObject;
using app::testing::KestrelRun;
using app::testing::textAt;

constexpr const char* kStages = "Canvas/LevelSelection";
constexpr const char* kWeapons = "Canvas/WeaponSelection";
constexpr const char* kDogs = "Canvas/DogSelection";
constexpr const char* kLoading = "Canvas/LoadingLevelSelection";
constexpr float kPoints = 1000, kWeapon2 = 300, kCarbineClip = 400;

TEST(StageToLevelLoadingTest, StageFiveWithWeaponTwoAClipAndTheFirstDogReachesLevelLoading) {
    KestrelRun k("stage-to-loading");
    const std::string prefs = k.path("prefs.db");
    {
        engine::Log log;
        log.setEcho(false);
        engine::Prefs store(log);
        ASSERT_TRUE(store.open(prefs));
        store.setInt(game::pref::kPanelNumber, 4);  // open on the stage screen
        store.setInt(game::pref::kLocale, 10);      // English
        store.setFloat(game::pref::kPoints, kPoints);
        store.setInt(game::pref::completedKey(4), 1);
        ASSERT_TRUE(store.save());
    }
    auto dump = [&](const char* at, const char* name) {
        return std::string(at) + " dump " + k.path(name) + "\n";
    };
    const std::string script = k.write(
        "flow.txt",
        dump("0.9", "stages.json") + "1 tap SelectButton\n" +  // the stage card's launch
            dump("3.5", "weapons.json") +
            "4 tap Button_Which_Show_Weapon_OneByOne.NextButton\n"  // the primary's: weapon 2
            "4.5 tap BuyButtonObj\n" +
            dump("4.8", "bought.json") +
            "5 tap SelectButtonObj\n"  // on to the secondary panel
            "6.1 tap Button_Which_Show_Weapon_OneByOne.NextButton\n" +
            dump("6.5", "secondary-next.json") +
            "6.6 tap Button_Which_Show_Weapon_OneByOne.PreviousButton\n" +
            dump("7", "secondary-back.json") +
            "7.2 tap Upgrades\n"
            "7.6 tap WeaponUpdate.ClipActive\n" +
            dump("8", "clip.json") + "8.1 tap WeaponUpdate.UpgradeButton\n" +
            dump("8.5", "upgraded.json") + "9 tap UpgradesBack\n" + dump("9.3", "back.json") +
            "9.5 tap SelectButtonObj\n" + dump("12", "dogs.json") +
            "12.1 tap DogSelection.NextButton\n"
            "13.1 tap DogSelection.SelectButton\n" +
            dump("14", "locked-dog.json") +
            "14.5 tap DogSelection.PreviousButton\n"
            "16.2 tap DogSelection.SelectButton\n" +
            dump("18", "loading.json") + "25 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MainMenu", "--script", script, "--prefs", prefs,
                     "--dump", k.path("end.json")}),
              0)
        << k.stderrText();

    // Four missions done: the screen opens on stage 5, unlocked.
    const nlohmann::json stages = k.json("stages.json");
    ASSERT_TRUE(hasObject(stages, kStages));
    const std::string card = std::string(kStages) + "/FirstButton";
    EXPECT_EQ(textAt(stages, card + "/PictureFrame/ChapterBadge/ChapterNumber"), "5");
    EXPECT_EQ(textAt(stages, card + "/LockBar/LockText"), "Unlocked");
    EXPECT_EQ(textAt(stages, std::string(kStages) + "/CompletedBox/LevelCounter"), "4");

    // The launch writes the stage table's keys and opens the weapon screen.
    const nlohmann::json weapons = k.json("weapons.json");
    EXPECT_FALSE(hasObject(weapons, kStages));
    EXPECT_TRUE(hasObject(weapons, std::string(kWeapons) + "/PrimaryWeapon"));
    EXPECT_EQ(weapons["prefs"][std::string(game::pref::kLevelSelected)], 5);
    EXPECT_EQ(weapons["prefs"][std::string(game::pref::kLevelName)], "Env-2");
    EXPECT_EQ(textAt(weapons, std::string(kWeapons) + "/PointsBox/PointsText"), "1000");

    const nlohmann::json bought = k.json("bought.json");
    EXPECT_EQ(bought["prefs"]["W1"], 1);
    EXPECT_EQ(bought["prefs"][std::string(game::pref::kWeaponSelectedIndex)], 2);
    EXPECT_EQ(bought["prefs"][std::string(game::pref::kPoints)], kPoints - kWeapon2);
    EXPECT_EQ(textAt(bought, std::string(kWeapons) + "/PointsBox/PointsText"), "700");

    // The secondary carousel steps to a weapon on sale and back to the owned one.
    const std::string priceTag = std::string(kWeapons) + "/SecondaryWeapon/PriceTag/LockText";
    const nlohmann::json next = k.json("secondary-next.json");
    EXPECT_TRUE(hasObject(next, std::string(kWeapons) + "/SecondaryWeapon"));
    EXPECT_FALSE(hasObject(next, std::string(kWeapons) + "/PrimaryWeapon"));
    EXPECT_EQ(textAt(next, priceTag), "200");
    EXPECT_EQ(textAt(k.json("secondary-back.json"), priceTag), "<none>");

    // The clip of the stage's upgrade weapon 0: previewed with its price, then bought.
    const std::string upgrades = std::string(kWeapons) + "/UpgradePanel";
    const nlohmann::json clip = k.json("clip.json");
    EXPECT_EQ(textAt(clip, upgrades + "/Weapon0/Name"), "Carbine");
    EXPECT_EQ(textAt(clip, upgrades + "/PricePanel/PointNeeded"), "400");
    const nlohmann::json upgraded = k.json("upgraded.json");
    EXPECT_EQ(upgraded["prefs"]["Clip_0"], 1.0);
    EXPECT_EQ(textAt(upgraded, upgrades + "/TotalBox/TotatPoints"), "300");
    const nlohmann::json back = k.json("back.json");
    EXPECT_FALSE(hasObject(back, upgrades));
    EXPECT_EQ(textAt(back, std::string(kWeapons) + "/PointsBox/PointsText"), "300");

    // The second dog is locked until mission 7: Select stays on the screen.
    const nlohmann::json dogs = k.json("dogs.json");
    EXPECT_TRUE(hasObject(dogs, kDogs));
    EXPECT_EQ(dogs["prefs"][std::string(game::pref::kSWeaponSelectedIndex)], 1);
    const nlohmann::json locked = k.json("locked-dog.json");
    EXPECT_TRUE(hasObject(locked, kDogs));
    EXPECT_EQ(textAt(locked, std::string(kDogs) + "/Lock/TextObj"), "7");
    EXPECT_FALSE(locked["prefs"].contains(std::string(game::pref::kDog)));

    const nlohmann::json loading = k.json("loading.json");
    EXPECT_TRUE(hasObject(loading, kLoading));
    EXPECT_FALSE(hasObject(loading, kDogs));
    const nlohmann::json& p = loading["prefs"];
    EXPECT_EQ(p[std::string(game::pref::kLevelSelected)], 5);
    EXPECT_EQ(p[std::string(game::pref::kLevelName)], "Env-2");
    EXPECT_EQ(p[std::string(game::pref::kWeapon)], 0);
    EXPECT_EQ(p["W1"], 1);
    EXPECT_EQ(p[std::string(game::pref::kDog)], 1);
    EXPECT_EQ(p[std::string(game::pref::kPoints)], kPoints - kWeapon2 - kCarbineClip);
    for (const auto& line : loading["log"])
        EXPECT_EQ(line.get<std::string>().rfind("warning", 0), std::string::npos) << line;

    // Once its hold is over the panel asks for the stage's scene.
    const nlohmann::json end = k.json("end.json");
    bool asked = false;
    for (const auto& line : end["log"])
        asked |= line.get<std::string>().find("'Env-2'") != std::string::npos;
    EXPECT_TRUE(asked) << end["log"].dump(1);
}

}  // namespace
