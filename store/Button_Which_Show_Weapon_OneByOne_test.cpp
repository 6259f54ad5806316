// The weapon shop carousel on a small weapon screen: start on the highest owned weapon,
// stepping with wrap and poses, landing by points and ownership, the buy rule, choosing, and
// the shared counter after a panel is shown again.
#include "store/Button_Which_Show_Weapon_OneByOne.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/shell/ShopModels.h"
#include "content/testing/GameTest.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"

namespace game {
namespace {

using engine::GameObject;
using Shop = Button_Which_Show_Weapon_OneByOne;

/// One carousel's scene objects.
struct Side {
    GameObject* panel = nullptr;
    Shop* shop = nullptr;
    GameObject* tag = nullptr;
    engine::Text* lock = nullptr;
};

// Fixture for both carousels on one small screen. A test calls `open`, which stores the points and
// keys, builds the scene and shows it, then drives the shop methods directly and reads the result
// from active flags, the Animator, the label text and the stored prefs. The pointers kept here
// lead into the scene built last, so a second `open` replaces them.
class ShopTest : public content::testing::GameTest {
protected:
    Side primary, secondary;
    GameObject* weapons = nullptr;
    engine::Text* pointsText = nullptr;
    GameObject* scorePanel = nullptr;
    GameObject* earn = nullptr;

    /// Builds the screen with `points` and the keys given (each set to 1), then opens it.
    void open(float points, const std::vector<std::string>& owned = {}) {
        // Stored before the scene is built, because the carousels choose their starting weapon
        // from these keys.
        engine.prefs().setFloat(pref::kPoints, points);
        for (const std::string& key : owned)
            engine.prefs().setInt(key, 1);
        // A failed ASSERT leaves only this helper; the calling test would still carry on.
        ASSERT_TRUE(scene([this](engine::Scene& s) { build(s); }));
        weapons->setActive(true);
        frames(2);
    }

    // Builds parents before children and hands out references last, since each reference needs its
    // object to exist.
    void build(engine::Scene& s) {
        auto& panels = s.create("Canvas").addComponent<CanvasPanelHandler>();
        weapons = &s.create("WeaponSelection");
        weapons->addComponent<FadeCanvas>();
        GameObject& score = s.create("Score");
        auto& sp = score.addComponent<ScorePoints>();
        pointsText = &s.create("PointsText", &score).addComponent<engine::Text>();
        sp.PointsText = pointsText;
        scorePanel = &s.create("ScorePanel", &score);
        earn = &s.create("EarnPointsObj", &score);
        // Both score objects start hidden, so an active flag seen later shows that the shop raised
        // it.
        scorePanel->setActive(false);
        earn->setActive(false);
        sp.ScorePanel = scorePanel;
        sp.EarnPointsObj = earn;
        // `side` parents its panel to `weapons`, so that pointer must be set by now.
        primary = side(s, "PrimaryWeapon", Shop::kPrimaryWeapons, Shop::kPrimaryTiers);
        secondary = side(s, "SecondaryWeapon", Shop::kSecondaryWeapons, Shop::kSecondaryTiers);
        primary.shop->SecondaryWeapon = secondary.panel;
        // Only the primary panel is open at first; choosing a primary weapon opens this one.
        secondary.panel->setActive(false);
        panels.WeaponSelection = weapons;
        panels.PrimaryWeapon = primary.panel;
        panels.SecondaryWeapon = secondary.panel;
    }

    // Builds one panel with its carousel. Position i in the three weapon lists stands for the same
    // weapon, while the tier markers are fewer: the primary side gets 14 of each model and 7
    // markers.
    Side side(engine::Scene& s, const char* name, int count, int tiers) {
        Side out;
        out.panel = &s.create(name, weapons);
        GameObject& holder = s.create("Carousel", out.panel);  // a direct child of its panel
        out.shop = &holder.addComponent<Shop>();
        GameObject& character = s.create("Character", out.panel);
        character.addComponent<engine::Animator>().setRuntimeAnimatorController(
            content::shell::shopPoses());
        out.shop->PlayerWeaponHolder = &character;
        for (int i = 0; i < count; ++i) {
            out.shop->Weapon.emplace_back(&s.create("Model" + std::to_string(i), out.panel));
            out.shop->WeaponInHand.emplace_back(&s.create("Held" + std::to_string(i), out.panel));
            out.shop->WeaponIk.emplace_back(&s.create("Grip" + std::to_string(i), out.panel));
        }
        for (int i = 0; i < tiers; ++i) {
            GameObject& marker = s.create("Tier" + std::to_string(i), out.panel);
            // `tier` reads the colour of this Image, so a marker without one would break it.
            marker.addComponent<engine::Image>();
            out.shop->ButtonWeaponObj.emplace_back(&marker);
        }
        out.tag = &s.create("PriceTag", out.panel);
        // The shop has no field for the price tag itself and reaches it as the parent of the
        // label, so the label has to be a child of the tag.
        GameObject& lock = s.create("LockText", out.tag);
        out.lock = &lock.addComponent<engine::Text>();
        out.shop->LockText = &lock;
        out.shop->BuyButtonObj = &s.create("Buy", out.panel);
        out.shop->SelectButtonObj = &s.create("Select", out.panel);
        out.shop->BuyButtonObj->setActive(false);
        return out;
    }

    /// The carousel index whose display and in-hand models are shown; -1 for none or more.
    static int shown(const Side& side) {
        int found = -1;
        for (size_t i = 0; i < side.shop->Weapon.size(); ++i) {
            const bool on = side.shop->Weapon[i]->activeSelf();
            // Checks the held model along with the display model. `WeaponInHand` must be at least
            // as long as `Weapon` here, as the index is not checked.
            EXPECT_EQ(on, side.shop->WeaponInHand[i]->activeSelf()) << i;
            // A second active model turns the result into -2 and further ones leave it there: with
            // 2 and 5 active, `found` goes -1, 2, -2. Neither outcome can pass for a valid index.
            if (on) found = found == -1 ? int(i) : -2;
        }
        return found;
    }
    /// The pose the character settles in after the operation (its fade is 0.25 s).
    std::string pose(const Side& side) {
        // Waiting 0.4 s outlasts the fade, so the state read is the one faded to. The call
        // therefore moves game time forward.
        seconds(0.4f);
        return side.shop->PlayerWeaponHolder->getComponent<engine::Animator>()
            ->getCurrentStateInfo(0)
            .name;
    }
    // The current tier is recognised by a red channel of zero. If several markers matched, the
    // last would win; -1 means none did.
    int tier(const Side& side) {
        int green = -1;
        for (size_t i = 0; i < side.shop->ButtonWeaponObj.size(); ++i)
            if (side.shop->ButtonWeaponObj[i]->getComponent<engine::Image>()->color.r == 0)
                green = int(i);
        return green;
    }
    float points() { return engine.prefs().getFloat(pref::kPoints); }
    int key(const std::string& k) { return engine.prefs().getInt(k); }
    bool buyShown(const Side& s) { return s.shop->BuyButtonObj->activeSelf(); }
    bool selectShown(const Side& s) { return s.shop->SelectButtonObj->activeSelf(); }
    /// From the primary panel on to the secondary one (weapon 1 chosen).
    void toSecondary() {
        // Row 0 is owned from the outset, so the choice below is accepted even with 0 points, and
        // the panel change cannot be refused.
        Shop::CounterForWeapon = 0;
        primary.shop->SecondaryWeaponActive();
        frames(2);
    }
};

// The number in a key is the carousel index, so W5 is the sixth primary weapon. The cases cover
// that the highest key wins whatever the order of writing (W5 before W2 gives 5), and that W and
// SW keys count only for their own panel.
TEST_F(ShopTest, StartsOnTheHighestOwnedWeaponOfEachPanel) {
    struct Case {
        std::vector<std::string> owned;
        int primary, secondary;
        const char* primaryPose;
        const char* secondaryPose;
    };
    // The default pose is the first state; only the start's own triggers move it.
    const Case cases[] = {
        {{}, 0, 0, "Rifle", "Rifle"},
        {{"W5", "W2"}, 5, 0, "Rifle", "Rifle"},
        {{"W13", "W1", "SW4"}, 13, 4, "MiniGun", "Pistol"},
        {{"SW6", "SW1"}, 0, 6, "Rifle", "Rifle"},
        {{"SW1"}, 0, 1, "Rifle", "Pistol"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owned.empty() ? "none" : c.owned.front());
        // Keys outlive a scene. Without this, W13 from the third case would still put the primary
        // panel on 13 in the fourth, which expects 0.
        engine.prefs().deleteAll();
        open(0, c.owned);
        EXPECT_EQ(shown(primary), c.primary);
        EXPECT_EQ(Shop::CounterForWeapon, c.primary);
        // Weapons beyond the last marker share it: index 13 lights marker 6 of the primary panel,
        // and index 4 lights marker 3 of the secondary.
        EXPECT_EQ(tier(primary), std::min(c.primary, 6));
        EXPECT_EQ(pose(primary), c.primaryPose);
        // The primary checks must come before this call, because the counter is shared and now
        // takes the secondary panel's index.
        toSecondary();
        EXPECT_EQ(shown(secondary), c.secondary);
        EXPECT_EQ(Shop::CounterForWeapon, c.secondary);
        EXPECT_EQ(tier(secondary), std::min(c.secondary, 3));
        EXPECT_EQ(pose(secondary), c.secondaryPose);
    }
}

TEST_F(ShopTest, SteppingWrapsBothWaysWithThePosesOfEachLanding) {
    open(0);
    primary.shop->PreviousButton();
    EXPECT_EQ(shown(primary), 13);
    EXPECT_EQ(pose(primary), "MiniGun");
    primary.shop->PreviousButton();
    EXPECT_EQ(shown(primary), 12);
    EXPECT_EQ(pose(primary), "Rifle");
    primary.shop->NextButton();
    EXPECT_EQ(pose(primary), "MiniGun");
    primary.shop->NextButton();
    EXPECT_EQ(shown(primary), 0);
    EXPECT_EQ(pose(primary), "Rifle");
    // No key is set and there are 0 points, yet Select shows: the first weapon needs neither.
    EXPECT_TRUE(selectShown(primary));
    EXPECT_FALSE(buyShown(primary));

    toSecondary();
    struct Step {
        bool next;
        int index;
        const char* pose;
    };
    // Each step starts where the one before ended, so the order matters. The pose depends on
    // direction as well as index: index 0 keeps Pistol when reached forward from 6, but settles in
    // PistolRelaxed when reached backward from 1.
    const Step steps[] = {
        {false, 6, "Pistol"},        {false, 5, "PistolRelaxed"}, {false, 4, "Pistol"},
        {false, 3, "PistolRelaxed"}, {true, 4, "Pistol"},         {true, 5, "PistolRelaxed"},
        {true, 6, "Pistol"},         {true, 0, "Pistol"},  // no trigger forward onto weapon 1
        {true, 1, "Pistol"},         {true, 2, "PistolRelaxed"},  {false, 1, "Pistol"},
        {false, 0, "PistolRelaxed"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.index);
        s.next ? secondary.shop->NextButton() : secondary.shop->PreviousButton();
        EXPECT_EQ(shown(secondary), s.index);
        EXPECT_EQ(pose(secondary), s.pose);
    }
}

// Select needs both ownership and enough points, with 650 itself being enough. The earn offer
// looks at the points alone, so it appears at 649 whether or not the weapon is owned.
TEST_F(ShopTest, LandingShowsSelectOnlyForAnOwnedWeaponThePointsCover) {
    struct Case {
        const char* name;
        bool owned;
        float points;
        bool select, earnOffer;
    };
    // Weapon 3 costs 650.
    const Case cases[] = {
        {"not owned, too few", false, 649, false, true},
        {"not owned, exactly", false, 650, false, false},
        {"not owned, more", false, 5000, false, false},
        {"owned, too few", true, 649, false, true},
        {"owned, exactly", true, 650, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine.prefs().deleteAll();
        open(c.points, {});
        // Written after the screen has started, so the carousel still begins on weapon 1 and it is
        // the landing that has to read the key.
        if (c.owned) engine.prefs().setInt("W2", 1);
        for (bool next : {true, false}) {
            // Index 1 stepped forward and index 3 stepped backward both land on 2, so one set of
            // expectations serves both directions.
            Shop::CounterForWeapon = next ? 1 : 3;
            next ? primary.shop->NextButton() : primary.shop->PreviousButton();
            EXPECT_EQ(shown(primary), 2);
            EXPECT_EQ(selectShown(primary), c.select);
            EXPECT_EQ(buyShown(primary), !c.select);
            EXPECT_EQ(primary.tag->activeSelf(), !c.select);
            EXPECT_EQ(earn->activeSelf(), c.earnOffer);
            if (!c.select) {
                EXPECT_EQ(primary.lock->text, "650");  // over the lock text
            }
        }
        EXPECT_EQ(points(), c.points);  // landing never charges
    }
}

TEST_F(ShopTest, ALockedWeaponShowsItsLockTextUntilThePriceReplacesIt) {
    open(0, {"W3"});  // weapon 4 owned, its unlock mission not played
    EXPECT_EQ(shown(primary), 3);
    EXPECT_EQ(primary.lock->text, "UNLOCK AT LEVEL 7");
    engine.prefs().setInt("Level4Completed", 1);
    primary.shop->PreviousButton();  // weapon 3: unlocked, not owned
    // The landing overwrites the label with the price. The landing test gets the same 650 without
    // this mission key.
    EXPECT_EQ(primary.lock->text, "650");
    EXPECT_TRUE(primary.tag->activeSelf());
}

TEST_F(ShopTest, BuyingChargesOnceAndKeepsThePrimaryPanel) {
    open(650);
    primary.shop->NextButton();
    primary.shop->NextButton();  // weapon 3, 650: exactly the points
    primary.shop->BuyButton();
    EXPECT_EQ(points(), 0);
    EXPECT_EQ(key("W2"), 1);
    // The stored choice is one more than the index: the weapon with key W2 is saved as 3.
    EXPECT_EQ(key("WeaponSelectedIndex"), 3);
    EXPECT_EQ(pointsText->text, "0");
    EXPECT_TRUE(selectShown(primary));
    EXPECT_FALSE(buyShown(primary));
    EXPECT_FALSE(primary.tag->activeSelf());
    EXPECT_TRUE(primary.panel->activeSelf());
    EXPECT_FALSE(secondary.panel->activeSelf());

    // Ownership is enough for Buy to accept, although 0 points would not cover the price.
    primary.shop->BuyButton();  // owned: accepted, nothing charged
    EXPECT_EQ(points(), 0);
    EXPECT_FALSE(scorePanel->activeSelf());

    primary.shop->NextButton();  // weapon 4, 1000: refused
    primary.shop->BuyButton();
    // A refusal raises the score panel and writes nothing: W3 stays unset and the earlier choice,
    // 3, stands.
    EXPECT_TRUE(scorePanel->activeSelf());
    EXPECT_EQ(key("W3"), 0);
    EXPECT_EQ(key("WeaponSelectedIndex"), 3);
    primary.shop->SecondaryWeaponActive();  // a refused Select stays too
    EXPECT_TRUE(primary.panel->activeSelf());
    EXPECT_EQ(key("WeaponSelectedIndex"), 3);
}

TEST_F(ShopTest, SelectingChoosesBothWeaponsAndLeavesForTheDogs) {
    open(2500, {"W1"});  // starts on weapon 2, owned
    primary.shop->SecondaryWeaponActive();
    EXPECT_EQ(key("WeaponSelectedIndex"), 2);
    EXPECT_FALSE(primary.panel->activeSelf());
    frames(2);
    ASSERT_TRUE(secondary.panel->activeSelf());
    // Stepping back from index 0 wraps to 6. Select then buys as well as chooses: 2500 - 2000
    // leaves 500.
    secondary.shop->PreviousButton();  // weapon 7, 2000
    secondary.shop->SelectButton();
    EXPECT_EQ(points(), 500);
    EXPECT_EQ(key("SW6"), 1);
    EXPECT_EQ(key("SWeaponSelectedIndex"), 7);
    EXPECT_TRUE(weapons->getComponent<FadeCanvas>()->StartFadeIn);
    EXPECT_FALSE(secondary.shop->PlayerWeaponHolder->activeSelf());
    // Leaving hides the display models and the held ones along with the character, so the helper
    // finds none.
    EXPECT_EQ(shown(secondary), -1);

    secondary.shop->SelectButton();  // owned now: whatever the points, no second charge
    EXPECT_EQ(points(), 500);
}

TEST_F(ShopTest, APanelShownAgainActsOnTheWeaponItShows) {
    open(5000, {"W5"});  // the primary panel shows weapon 6
    toSecondary();
    secondary.shop->NextButton();
    secondary.shop->NextButton();  // secondary weapon 3
    ASSERT_EQ(Shop::CounterForWeapon, 2);
    CanvasPanelHandler::Instance->BackPrimaryWeapon();
    frames(1);
    // Showing the primary panel again has to put the shared counter back from 2 to 5. Otherwise
    // the Buy below would act on weapon 3 and take 650 of the 5000 points.
    EXPECT_EQ(Shop::CounterForWeapon, 5);
    primary.shop->BuyButton();  // weapon 6 is owned: nothing is charged for weapon 3
    EXPECT_EQ(points(), 5000);
    EXPECT_EQ(key("W2"), 0);
    EXPECT_EQ(key("WeaponSelectedIndex"), 6);

    primary.shop->SecondaryWeaponActive();
    frames(1);
    // The same holds in the other direction: the secondary panel comes back on index 2, not on the
    // primary's 5.
    EXPECT_EQ(Shop::CounterForWeapon, 2);
    secondary.shop->SelectButton();
    EXPECT_EQ(key("SW2"), 1);  // the one shown, bought
    EXPECT_EQ(key("SWeaponSelectedIndex"), 3);
}

TEST_F(ShopTest, PointsThatAreNotANumberCountAsNone) {
    // Infinity would cover any price and stay infinite after every charge. Counted as 0, it gives
    // the display and the refusal of an empty purse.
    open(INFINITY);
    primary.shop->NextButton();
    EXPECT_TRUE(buyShown(primary));
    EXPECT_TRUE(earn->activeSelf());
    primary.shop->BuyButton();
    EXPECT_EQ(key("W1"), 0);
    EXPECT_TRUE(engine.log().contains("\"Points\" is not a number"));
}

TEST_F(ShopTest, AShortModelListSkipsItsEntriesWithOneLogLine) {
    open(0);
    // Shortened only after the start has run on full lists, so the missing entries are first met
    // while stepping.
    primary.shop->WeaponInHand.resize(3);
    for (int i = 0; i < 4; ++i)
        primary.shop->NextButton();  // weapons 2 .. 5: 4 and 5 have no in-hand model
    // The display model still appears when its held counterpart is missing. It is read directly
    // because `shown` would index past the three entries left.
    EXPECT_EQ(primary.shop->Weapon[4]->activeSelf(), true);
    int lines = 0;
    // Indexes 3 and 4 are both missing, but the warning is given per list, so the count over the
    // retained log lines must be 1.
    for (const auto& line : engine.log().last(engine::Log::kRingLines))
        lines += line.text.find("has no WeaponInHand entry") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

}  // namespace
}  // namespace game
