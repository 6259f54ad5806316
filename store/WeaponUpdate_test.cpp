// The attachment upgrade screen on a small fixture of eleven weapons with every part: what
// each kind button previews per weapon, which purchases exist, prices and points, greying,
// the restored bought state and the total's refreshes.
#include "store/WeaponUpdate.h"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/GameTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "store/StoreNames.h"

namespace game {
namespace {

using engine::GameObject;
using K = AttachmentKind;

// Same order as the columns of the preview table and the rows of the purchase table, both of which
// are indexed by int(kind).
constexpr K kKinds[] = {K::Muzzle, K::Grip, K::Clip, K::Sight};
constexpr float kPrice = 100;  ///< every price of the fixture, by kind: 100, 200, 300, 400

// Gives each kind its own price, so a mix-up of kinds shows in the points: Clip has index 2 and
// costs 100 * 3 = 300.
float priceOf(K kind) {
    return kPrice * float(int(kind) + 1);
}

// Builds the whole screen in code and drives it through the handlers its buttons stand for.
// Results are read back from the object switches, the texts and the saved prefs, which are the
// state that the screen and the tests share.
class UpgradeTest : public content::testing::GameTest {
protected:
    WeaponUpdate* w = nullptr;
    GameObject* pricePanel = nullptr;

    /// The screen for upgrade weapon `weapon` with `points`; `keys` bought before it opens.
    void open(int weapon, float points, std::initializer_list<std::string> keys = {}) {
        // Weapon, points and keys are saved before the scene is built, because the screen restores
        // its bought state when it starts; the single frame afterwards lets that happen before a
        // test looks.
        engine.prefs().setInt(pref::kWeapon, weapon);
        engine.prefs().setFloat(pref::kPoints, points);
        for (const std::string& k : keys)
            engine.prefs().setFloat(k, 1.0f);
        ASSERT_TRUE(scene([this](engine::Scene& s) { build(s); }));
        frames(1);
    }

    void build(engine::Scene& s) {
        GameObject& screen = s.create("Upgrade");
        w = &screen.addComponent<WeaponUpdate>();
        // Every list gets one entry per pass, so position k means weapon k in the parts,
        // standards, buttons and prices alike.
        for (int k = 0; k < WeaponUpdate::kWeapons; ++k) {
            GameObject& weapon = s.create("Weapon" + std::to_string(k), &screen);
            w->Weapons.emplace_back(&weapon);
            for (K kind : kKinds) {
                const std::string n(WeaponUpdate::name(kind));
                GameObject& part = s.create(n, &weapon);
                // The bought part starts hidden and the standard one stays shown, the state of a
                // weapon with nothing fitted.
                part.setActive(false);
                list(kind).emplace_back(&part);
                defaults(kind).emplace_back(&s.create("Standard" + n, &weapon));
                GameObject& button = s.create(n + "Button", &weapon);
                button.addComponent<engine::Image>().color = {0.4f, 0.6f, 0.2f, 1};
                button.addComponent<engine::Button>();
                buttons(kind).emplace_back(&button);
            }
            w->MuzzlePoints.push_back(priceOf(K::Muzzle));
            w->GripPoints.push_back(priceOf(K::Grip));
            w->ClipPoints.push_back(priceOf(K::Clip));
            w->SightPoints.push_back(priceOf(K::Sight));
        }
        pricePanel = &s.create("PricePanel", &screen);
        w->PointNeeded = &s.create("PointNeeded", pricePanel).addComponent<engine::Text>();
        // The price panel, upgrade button and earn panel start hidden, so a test that finds one
        // shown knows that the screen opened it.
        pricePanel->setActive(false);
        w->TotatPoints = &s.create("TotatPoints", &screen).addComponent<engine::Text>();
        w->UpgradeButtonObj = &s.create("UpgradeButtonObj", &screen);
        w->UpgradeButtonObj->setActive(false);
        w->EarnPointsPanel = &s.create("EarnPointsPanel", &screen);
        w->EarnPointsPanel->setActive(false);
    }

    // Returns the screen's own vector by reference, since build() appends through it. The order of
    // the pointers has to match the values of AttachmentKind, here and in the two lookups below.
    WeaponUpdate::Objects& list(K kind) {
        WeaponUpdate::Objects* lists[] = {&w->Muzzle, &w->Grip, &w->Clip, &w->Sight};
        return *lists[int(kind)];
    }
    WeaponUpdate::Objects& defaults(K kind) {
        WeaponUpdate::Objects* lists[] = {&w->DeactiveMuzzle, &w->DeactiveGrip, &w->DeactiveClip,
                                          &w->DeactiveSight};
        return *lists[int(kind)];
    }
    WeaponUpdate::Objects& buttons(K kind) {
        WeaponUpdate::Objects* lists[] = {&w->MuzzleButton, &w->GripButton, &w->ClipButton,
                                          &w->SightButton};
        return *lists[int(kind)];
    }
    // Calls the handler directly instead of clicking the Button component, so a greyed button does
    // not stop a test from choosing its kind.
    void press(K kind) {
        switch (kind) {
            case K::Muzzle:
                w->MuzzleActive();
                break;
            case K::Grip:
                w->GripActive();
                break;
            case K::Clip:
                w->ClipActive();
                break;
            case K::Sight:
                w->SightActive();
                break;
        }
    }
    // Reads the part's own switch and not its visibility in the scene, so position 2 of the pair
    // can be checked whatever the state of the weapon model it hangs under.
    bool fitted(K kind, int k) { return list(kind)[size_t(k)]->activeSelf(); }
    bool standard(K kind, int k) { return defaults(kind)[size_t(k)]->activeSelf(); }
    engine::Button& button(K kind, int k) {
        return *buttons(kind)[size_t(k)]->getComponent<engine::Button>();
    }
    float points() { return engine.prefs().getFloat(pref::kPoints); }
    float key(K kind, int k) { return engine.prefs().getFloat(WeaponUpdate::key(kind, k)); }
};

// What a kind button previews, per weapon: its part fitted (weapon 1: both of the pair) and
// the price shown, or the part only, or nothing; a kind that can be bought but has no
// preview there still shows its price.
TEST_F(UpgradeTest, EachKindButtonPreviewsWhatItsWeaponCovers) {
    // PartOnly means that the part can be looked at but no price is offered; PriceOnly means the
    // reverse, a price without a part changing.
    enum Shows { Nothing, PartAndPrice, PartOnly, PriceOnly };
    const Shows table[WeaponUpdate::kWeapons][4] = {
        // Muzzle, Grip, Clip, Sight
        {PartAndPrice, PartOnly, PartAndPrice, PartAndPrice},  // 0
        {PartAndPrice, PartOnly, PartAndPrice, PartOnly},      // 1: the pair
        {Nothing, Nothing, Nothing, PartAndPrice},             // 2
        {PartAndPrice, Nothing, Nothing, PartAndPrice},        // 3
        {PartAndPrice, Nothing, Nothing, PriceOnly},           // 4
        {PartAndPrice, Nothing, PartAndPrice, Nothing},        // 5
        {PriceOnly, Nothing, Nothing, PartAndPrice},           // 6
        {PartAndPrice, Nothing, PartAndPrice, Nothing},        // 7
        {PartAndPrice, Nothing, PartAndPrice, Nothing},        // 8
        {Nothing, Nothing, PartAndPrice, Nothing},             // 9
        {Nothing, Nothing, PartAndPrice, Nothing},             // 10
    };
    for (int k = 0; k < WeaponUpdate::kWeapons; ++k) {
        for (K kind : kKinds) {
            SCOPED_TRACE("weapon " + std::to_string(k) + " " +
                         std::string(WeaponUpdate::name(kind)));
            // A new screen for each combination keeps one preview from leaking into the next. Zero
            // points are enough, as a preview costs nothing.
            open(k, 0);
            press(kind);
            const Shows want = table[k][int(kind)];
            const bool part = want == PartAndPrice || want == PartOnly;
            EXPECT_EQ(fitted(kind, k), part);
            EXPECT_EQ(pricePanel->activeSelf(), want == PartAndPrice || want == PriceOnly);
            // The standard part and the upgrade button are checked only for a full preview; the
            // other outcomes leave them unasserted.
            if (want == PartAndPrice) {
                EXPECT_FALSE(standard(kind, k));
                EXPECT_TRUE(w->UpgradeButtonObj->activeSelf());
                EXPECT_EQ(w->PointNeeded->text, std::to_string(int(priceOf(kind))));
            }
            // Of weapon 1's kinds this covers Muzzle and Clip. Grip and Sight are PartOnly there,
            // so nothing is asserted about their position 2.
            if (k == 1 && want == PartAndPrice) {
                EXPECT_TRUE(fitted(kind, 2));
                EXPECT_FALSE(standard(kind, 2));
            }
        }
    }
}

TEST_F(UpgradeTest, ANextPreviewRevertsTheLastUnlessItWasBought) {
    open(0, 0, {"Muzzle_0"});
    EXPECT_TRUE(fitted(K::Muzzle, 0));  // restored at start
    EXPECT_FALSE(standard(K::Muzzle, 0));
    // Two previews in a row: the first fits the clip, the second has to take it off again, while
    // the muzzle stays because its key is set.
    w->ClipActive();
    w->SightActive();  // reverts the clip preview, keeps the bought muzzle
    EXPECT_FALSE(fitted(K::Clip, 0));
    EXPECT_TRUE(standard(K::Clip, 0));
    EXPECT_TRUE(fitted(K::Muzzle, 0));
    EXPECT_TRUE(fitted(K::Sight, 0));

    // The second half uses weapon 1 with none of its own keys set, so neither of its previews
    // counts as bought and both can be reverted.
    open(1, 0);
    w->MuzzleActive();
    w->ClipActive();  // the pair's clip preview hides both muzzles, shows no standard ones
    EXPECT_FALSE(fitted(K::Muzzle, 1));
    EXPECT_FALSE(fitted(K::Muzzle, 2));
    EXPECT_FALSE(standard(K::Muzzle, 1));
    w->MuzzleActive();  // the muzzle preview puts the pair's standard clips back
    EXPECT_TRUE(standard(K::Clip, 1));
    EXPECT_TRUE(standard(K::Clip, 2));
}

// Only the kinds and weapons of the purchase table can be bought: exactly these keys.
TEST_F(UpgradeTest, OnlyThePurchaseTableCanBeBought) {
    // Rows are kinds and columns are weapons, the other way round from the preview table. True
    // stands exactly where that table shows a price, so weapon 4's sight and weapon 6's muzzle are
    // sold without a part preview.
    const bool buyable[4][WeaponUpdate::kWeapons] = {
        {true, true, false, true, true, true, true, true, true, false, false},          // Muzzle
        {false, false, false, false, false, false, false, false, false, false, false},  // Grip
        {true, true, false, false, false, true, false, true, true, true, true},         // Clip
        {true, false, true, true, true, false, true, false, false, false, false},       // Sight
    };
    for (int k = 0; k < WeaponUpdate::kWeapons; ++k) {
        for (K kind : kKinds) {
            SCOPED_TRACE("weapon " + std::to_string(k) + " " +
                         std::string(WeaponUpdate::name(kind)));
            // Clears keys bought in earlier passes; it has to come before open(), which saves the
            // weapon and the points again.
            engine.prefs().deleteAll();
            // 10000 is far above the dearest price, 400, so a refusal can only come from the
            // purchase table and not from the balance.
            open(k, 10000);
            press(kind);
            w->UpgradeButton();
            const bool want = buyable[int(kind)][k];
            EXPECT_EQ(key(kind, k), want ? 1.0f : 0.0f);
            EXPECT_EQ(points(), want ? 10000 - priceOf(kind) : 10000);
            // The earn panel is for missing points only, so it stays closed for a kind that is not
            // sold as well.
            EXPECT_FALSE(w->EarnPointsPanel->activeSelf());
        }
    }
}

TEST_F(UpgradeTest, APurchaseTakesThePointsOnceAndGreysItsButton) {
    // The balance equals the price, 300, the lowest that may still buy; a strict comparison would
    // refuse it.
    open(5, priceOf(K::Clip));
    w->ClipActive();
    w->UpgradeButton();  // exactly the points
    EXPECT_EQ(key(K::Clip, 5), 1.0f);
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(w->PointNeeded->text, "0");
    EXPECT_EQ(w->TotatPoints->text, "0");
    EXPECT_FALSE(button(K::Clip, 5).interactable);
    // A fully greyed button is disabled as a component too, not just made non-interactable; the
    // partial cases further down keep it enabled.
    EXPECT_FALSE(button(K::Clip, 5).isActiveAndEnabled());  // fully greyed

    // 1000 covers the price again, so a second charge would show as 700.
    engine.prefs().setFloat(pref::kPoints, 1000);
    w->UpgradeButton();  // bought already: nothing is taken again
    EXPECT_EQ(points(), 1000);
    EXPECT_FALSE(w->EarnPointsPanel->activeSelf());
}

// The shop's balance read-out under the upgrade panel follows a purchase, as it does when a
// weapon is bought.
TEST_F(UpgradeTest, APurchaseShowsTheNewBalanceOnTheShopsPointsText) {
    open(0, 1000);
    // This text belongs to ScorePoints and lies outside the upgrade screen, so it can change only
    // if the purchase reaches that component.
    engine::Text& balance = engine.createObject("PointsText").addComponent<engine::Text>();
    engine.createObject("Score").addComponent<ScorePoints>().PointsText = &balance;
    // One frame lets the shop's text take the opening balance; without it the check for 1000 would
    // come too early to prove a change.
    frames(1);
    ASSERT_EQ(balance.text, "1000");
    w->ClipActive();
    w->UpgradeButton();
    EXPECT_EQ(points(), 1000 - priceOf(K::Clip));
    EXPECT_EQ(balance.text, "700");
}

TEST_F(UpgradeTest, TooFewPointsOfferTheEarnPanelAndChangeNothing) {
    // One point short: 399 against the sight's 400.
    open(3, priceOf(K::Sight) - 1);
    w->SightActive();
    w->UpgradeButton();
    EXPECT_TRUE(w->EarnPointsPanel->activeSelf());
    EXPECT_EQ(key(K::Sight, 3), 0.0f);
    EXPECT_EQ(points(), priceOf(K::Sight) - 1);
    // The total is written even when the purchase is refused, and shows the unchanged balance.
    EXPECT_EQ(w->TotatPoints->text, "399");
    EXPECT_TRUE(button(K::Sight, 3).interactable);
}

TEST_F(UpgradeTest, ThePreparedScreenShowsAndGreysWhatWasBought) {
    struct Case {
        int weapon;
        K kind;
        bool fitted, interactable, enabled;
    };
    // Full greying turns off both flags, partial greying only interactable. Each case buys one
    // kind for one weapon and looks at that weapon's part and button.
    const Case cases[] = {
        {4, K::Muzzle, true, false, false},  // full
        {1, K::Sight, true, false, true},    // partial
        {0, K::Grip, true, false, true},     // partial (never sold, but read)
        {9, K::Clip, true, true, true},      // fitted, its button left as it is
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.weapon);
        // Without this the keys of earlier cases would still be saved when the next screen opens.
        engine.prefs().deleteAll();
        open(c.weapon, 0, {WeaponUpdate::key(c.kind, c.weapon)});
        EXPECT_EQ(fitted(c.kind, c.weapon), c.fitted);
        EXPECT_EQ(button(c.kind, c.weapon).interactable, c.interactable);
        EXPECT_EQ(button(c.kind, c.weapon).isActiveAndEnabled(), c.enabled);
    }
}

TEST_F(UpgradeTest, PreparingShowsTheStoredWeaponAndAfterwardsChoosesTheClip) {
    open(0, 0);
    // The key is removed after open() has saved it, so the call below has to fall back on its
    // default weapon.
    engine.prefs().deleteKey(pref::kWeapon);
    w->WeaponActivationAccordingToLevelSelection();  // no key: weapon 0
    EXPECT_TRUE(w->Weapons[0]->activeSelf());
    EXPECT_FALSE(w->Weapons[1]->activeSelf());
    // The counter is static and belongs to no single screen, so its value is set anew by preparing
    // and can't be taken as a fresh 0.
    EXPECT_EQ(WeaponUpdate::CounterForWeapon, 0);
    EXPECT_EQ(w->WhichObjectToUpgrade, "Clip");
    EXPECT_EQ(w->TotatPoints->text, "0");
    engine.prefs().setFloat(pref::kPoints, 1250);
    w->WeaponActivationAccordingToLevelSelection();
    EXPECT_EQ(w->TotatPoints->text, "1250");  // the total is true from the start
    EXPECT_TRUE(engine.log().contains(
        "--------------------------------------------------------- CounterForWeapon: 0"));

    // Valid indices run from 0 to 10. With 12 no model is switched, so weapon 0 stays shown from
    // the call before, and pressing and buying must do nothing.
    engine.prefs().setInt(pref::kWeapon, 12);  // no such weapon: the models stay
    w->WeaponActivationAccordingToLevelSelection();
    EXPECT_TRUE(w->Weapons[0]->activeSelf());
    w->MuzzleActive();
    w->UpgradeButton();
    EXPECT_FALSE(pricePanel->activeSelf());
    EXPECT_FALSE(w->EarnPointsPanel->activeSelf());
}

TEST_F(UpgradeTest, TheTotalIsWrittenAtOnceAndAgainAfterPointTwoAndThreePointTwoSeconds) {
    open(0, 50);
    // 50 points are below the lowest price, 100, so nothing can be bought whichever kind is
    // chosen, and the total stays 50.
    w->UpgradeButton();
    EXPECT_EQ(w->TotatPoints->text, "50");
    // Saving the points directly goes past the screen, so the text changes only when a scheduled
    // refresh runs.
    engine.prefs().setFloat(pref::kPoints, 70);
    seconds(0.1f);
    EXPECT_EQ(w->TotatPoints->text, "50");
    // 0.3 s after the attempt, past the refresh at 0.2 s; the next one is due at 3.2 s.
    seconds(0.2f);
    EXPECT_EQ(w->TotatPoints->text, "70");
    engine.prefs().setFloat(pref::kPoints, 90);
    seconds(2.8f);  // 3.1 s after the attempt
    EXPECT_EQ(w->TotatPoints->text, "70");
    // 3.3 s after the attempt, so the last refresh has picked up the 90.
    seconds(0.2f);
    EXPECT_EQ(w->TotatPoints->text, "90");
}

TEST_F(UpgradeTest, ShortArraysSkipTheirEntryWithOneLogLine) {
    open(8, 10000);
    // Cut to indices 0 to 2 after the screen has opened, so weapon 8 lies beyond both the parts
    // and the prices from here on.
    w->Muzzle.resize(3);
    w->MuzzlePoints.resize(3);
    w->MuzzleActive();
    // The second press and the purchase attempt meet the same gap again; the count at the end
    // shows that it is logged once and not per call.
    w->MuzzleActive();
    w->UpgradeButton();
    EXPECT_EQ(key(K::Muzzle, 8), 0.0f);  // no price for it: nothing sold
    EXPECT_EQ(points(), 10000);
    int lines = 0;
    // Searches the log's ring of recent lines; each match adds 1, as the comparison converts to 0
    // or 1.
    for (const auto& line : engine.log().last(engine::Log::kRingLines))
        lines += line.text.find("has no Muzzle entry 8") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game
