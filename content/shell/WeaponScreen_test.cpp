// The weapon screen of "MainMenu" as built: each carousel is a direct child of its panel with
// models, grips and tier markers for every weapon; the upgrade panel's arrays cover the eleven
// upgrade weapons (the pair at positions 1 and 2) and its prices sell exactly what can be
// bought; and a visit buys a weapon of each kind and an attachment while the bars glide.
#include "content/shell/WeaponScreen.h"

#include <gtest/gtest.h>

#include "content/shell/ShellScenes.h"
#include "content/shell/UpgradeScreen.h"
#include "content/testing/GameTest.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/ShellNames.h"
#include "store/Button_Which_Show_Weapon_OneByOne.h"
#include "store/StoreNames.h"
#include "store/WeaponInfo.h"
#include "store/WeaponUpdate.h"

namespace content::shell {
namespace {

using engine::GameObject;
using Shop = game::Button_Which_Show_Weapon_OneByOne;

class WeaponScreenTest : public content::testing::GameTest {
protected:
    game::CanvasPanelHandler* panels = nullptr;

    void open() {
        registerScenes(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(std::string(game::scene::kMainMenu)));
        panels = game::CanvasPanelHandler::Instance.get();
        ASSERT_NE(panels, nullptr);
    }
    Shop& carousel(GameObject& panel) {
        Shop* shop = panel.getComponentInChildren<Shop>(true);
        EXPECT_NE(shop, nullptr);
        return *shop;
    }
    /// Opens the weapon-selection panel as the stage launch's fade does.
    void showWeapons() {
        panels->WeaponSelection->setActive(true);
        frames(2);
    }
};

TEST_F(WeaponScreenTest, OneScoreSingletonShowsTheBalanceInTheMenuTheStagesAndTheShop) {
    engine.prefs().setFloat(game::pref::kPoints, 1250);
    open();
    frames(1);
    game::ScorePoints* score = game::ScorePoints::Instance.get();
    ASSERT_NE(score, nullptr) << "set when the menu starts, before the shop opens";
    for (engine::Text* t : {score->MainMenuPointText.get(), score->LevelSelectionPointText.get(),
                            score->PointsText.get()}) {
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->text, "1250") << t->gameObject().name();
    }
    showWeapons();
    size_t singletons = 0;
    engine.activeScene()->forEachObject(
        [&](GameObject& g) { singletons += g.getComponents<game::ScorePoints>().size(); });
    EXPECT_EQ(singletons, 1u);
}

TEST_F(WeaponScreenTest, EachCarouselHoldsItsWeaponsUnderItsOwnPanel) {
    open();
    struct Case {
        GameObject* panel;
        size_t weapons, tiers, grips;
    };
    const Case cases[] = {{panels->PrimaryWeapon.get(), 14, 7, 14},
                          {panels->SecondaryWeapon.get(), 7, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.panel->name());
        Shop& shop = carousel(*c.panel);
        EXPECT_EQ(shop.gameObject().parent(), c.panel);  // Select hides the panel through it
        EXPECT_EQ(shop.Weapon.size(), c.weapons);
        EXPECT_EQ(shop.WeaponInHand.size(), c.weapons);
        EXPECT_EQ(shop.WeaponIk.size(), c.grips);
        EXPECT_EQ(shop.ButtonWeaponObj.size(), c.tiers);
        for (size_t i = 0; i < shop.Weapon.size(); ++i)
            EXPECT_TRUE(shop.Weapon[i] && shop.WeaponInHand[i]) << i;
        for (const auto& marker : shop.ButtonWeaponObj)
            EXPECT_NE(marker->getComponent<engine::Image>(), nullptr);
        EXPECT_EQ(shop.LockText->parent()->name(), "PriceTag");
        EXPECT_TRUE(shop.BuyButtonObj && shop.SelectButtonObj && shop.PlayerWeaponHolder);
    }
    EXPECT_EQ(carousel(*panels->PrimaryWeapon).SecondaryWeapon.get(),
              panels->SecondaryWeapon.get());
}

TEST_F(WeaponScreenTest, TheUpgradePanelCoversElevenWeaponsAndSellsWhatCanBeBought) {
    open();
    ASSERT_TRUE(panels->weaponUpdate);
    game::WeaponUpdate& w = *panels->weaponUpdate.get();
    EXPECT_EQ(w.gameObject().name(), "UpgradePanel");
    ASSERT_EQ(w.Weapons.size(), size_t(kUpgradeWeapons));
    for (int k = 0; k < kUpgradeWeapons; ++k) {
        SCOPED_TRACE(k);
        EXPECT_TRUE(w.Weapons[size_t(k)]);
        EXPECT_TRUE(w.MuzzleButton[size_t(k)] && w.ClipButton[size_t(k)] &&
                    w.SightButton[size_t(k)] && w.GripButton[size_t(k)]);
        // A price exactly where a purchase exists, so no button sells a part for nothing.
        using K = game::AttachmentKind;
        EXPECT_EQ(w.MuzzlePoints[size_t(k)] > 0, game::WeaponUpdate::buyable(K::Muzzle, k));
        EXPECT_EQ(w.ClipPoints[size_t(k)] > 0, game::WeaponUpdate::buyable(K::Clip, k));
        EXPECT_EQ(w.SightPoints[size_t(k)] > 0, game::WeaponUpdate::buyable(K::Sight, k));
        if (game::WeaponUpdate::buyable(K::Sight, k)) {
            EXPECT_TRUE(w.Sight[size_t(k)]);
        }
    }
    // The pair's second pistol at position 2; position 2's sight is weapon 2's own.
    EXPECT_TRUE(w.Muzzle[2]->isChildOf(*w.Weapons[1]));
    EXPECT_TRUE(w.Clip[2]->isChildOf(*w.Weapons[1]));
    EXPECT_TRUE(w.Sight[2]->isChildOf(*w.Weapons[2]));
}

TEST_F(WeaponScreenTest, AVisitBuysBothWeaponsAndAClipWhileTheBarsGlide) {
    engine.prefs().setFloat(game::pref::kPoints, 2000);
    engine.prefs().setInt(game::pref::kWeapon, 5);
    open();
    showWeapons();
    Shop& primary = carousel(*panels->PrimaryWeapon);
    primary.NextButton();  // weapon 2, 300
    primary.BuyButton();
    primary.SecondaryWeaponActive();
    frames(2);
    ASSERT_TRUE(panels->SecondaryWeapon->activeInHierarchy());
    EXPECT_FALSE(panels->PrimaryWeapon->activeInHierarchy());
    Shop& secondary = carousel(*panels->SecondaryWeapon);
    secondary.NextButton();  // weapon 2, 200
    secondary.BuyButton();
    EXPECT_EQ(engine.prefs().getInt("W1"), 1);
    EXPECT_EQ(engine.prefs().getInt("SW1"), 1);
    EXPECT_EQ(engine.prefs().getFloat(game::pref::kPoints), 1500);

    game::WeaponUpdate& w = *panels->weaponUpdate.get();
    w.gameObject().setActive(true);  // the "Upgrades" button
    frames(1);
    EXPECT_TRUE(w.Weapons[5]->activeSelf());
    w.ClipActive();
    w.UpgradeButton();
    EXPECT_EQ(engine.prefs().getFloat("Clip_5"), 1.0f);
    EXPECT_EQ(engine.prefs().getFloat(game::pref::kPoints), 1500 - kUpgradeTable[5].clipPrice);
    auto& info = *w.gameObject().getComponent<game::WeaponInfo>();
    seconds(1);
    EXPECT_FLOAT_EQ(info.Bar1->fillAmount, kUpgradeTable[5].stats[0]);
    EXPECT_FLOAT_EQ(info.Bar3->fillAmount, kUpgradeTable[5].stats[2]);
}

}  // namespace
}  // namespace content::shell
