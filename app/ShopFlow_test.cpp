// The weapon screen through the real executable: from a saved store with points and the
// language set, the stage launch, the primary carousel (buying weapon 2), the secondary one,
// an attachment bought on the upgrade panel, and on through the dogs to level loading.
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

TEST(ShopFlowTest, BothWeaponsAndAnAttachmentAreBoughtOnTheWayToLevelLoading) {
    KestrelRun k("shop-flow");
    const std::string prefs = k.path("prefs.db");
    {
        engine::Log log;
        log.setEcho(false);
        engine::Prefs store(log);
        ASSERT_TRUE(store.open(prefs));
        store.setInt(game::pref::kLanguageIsSet, 1);
        store.setInt(game::pref::kPanelNumber, 4);  // open on the stage screen
        store.setFloat(game::pref::kPoints, 1000);
        ASSERT_TRUE(store.save());
    }
    const std::string script = k.write(
        "shop.txt",
        "1 tap LevelButtonHandler.CityLevel_1\n"
        "4 tap Button_Which_Show_Weapon_OneByOne.NextButton\n"  // the primary panel's: weapon 2
        "4.5 tap BuyButtonObj\n"
        "5 tap SelectButtonObj\n"
        "6 dump " +
            k.path("secondary.json") +
            "\n"
            "6.2 tap Upgrades\n"
            "6.6 tap WeaponUpdate.ClipActive\n"
            "7 tap WeaponUpdate.UpgradeButton\n"
            "8 tap UpgradesBack\n"
            "8.5 tap SelectButtonObj\n"
            "12 tap DogSelection.SelectButton\n"
            "14 dump " +
            k.path("loading.json") +
            "\n"
            "14.1 quit\n");
    ASSERT_EQ(k.run({"--headless", "--scene", "MainMenu", "--script", script, "--prefs", prefs}), 0)
        << k.stderrText();

    nlohmann::json secondary = k.json("secondary.json");
    EXPECT_TRUE(hasObject(secondary, "Canvas/WeaponSelection/SecondaryWeapon"));
    EXPECT_FALSE(hasObject(secondary, "Canvas/WeaponSelection/PrimaryWeapon"));
    EXPECT_EQ(secondary["prefs"]["W1"], 1);
    EXPECT_EQ(secondary["prefs"]["WeaponSelectedIndex"], 2);

    nlohmann::json loading = k.json("loading.json");
    const nlohmann::json& p = loading["prefs"];
    EXPECT_TRUE(hasObject(loading, "Canvas/LoadingLevelSelection"));
    EXPECT_EQ(p[std::string(game::pref::kWeapon)], 0);
    EXPECT_EQ(p["Clip_0"], 1.0);
    EXPECT_EQ(p["SWeaponSelectedIndex"], 1);
    EXPECT_EQ(p[std::string(game::pref::kDog)], 1);
    EXPECT_EQ(p[std::string(game::pref::kPoints)], 1000 - 300 - 400);  // weapon 2, the clip
}

}  // namespace
