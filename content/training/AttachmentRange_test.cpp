// The attachment range: the rig holds the rifle of upgrade weapon 5; a bought extended clip
// gives it a magazine of 90 and the HUD's read-out follows, and the standard clip gives way.
#include "content/training/AttachmentRange.h"

#include <gtest/gtest.h>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/testing/GameTest.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "missions/ButtonController.h"

namespace content::training {
namespace {

// Loads the scene by name and looks at the rifle through the live inventory. Purchases are
// preferences, so a test writes them before it calls open() and they are in place when the scene
// starts.
class AttachmentRangeTest : public content::testing::GameTest {
protected:
    game::WeaponBehavior* rifle() {
        game::PlayerWeapons* inv = game::PlayerWeapons::Instance.get();
        // Returning null for a missing inventory or an empty slot lets open() report it as a
        // failed assertion.
        if (!inv || !inv->weaponOrder[size_t(rangeRifle().slot)]) return nullptr;
        return inv->weaponOrder[size_t(rangeRifle().slot)]->getComponent<game::WeaponBehavior>();
    }
    void open() {
        registerAttachmentRange(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(std::string(kAttachmentRange)));
        // Gives the components time to start, apply the stored upgrades and bring the HUD up to
        // date before anything is checked.
        seconds(1.5f);
        ASSERT_NE(rifle(), nullptr);
    }
    engine::GameObject* part(const char* name) { return rifle()->gameObject().findChild(name); }
};

TEST_F(AttachmentRangeTest, ABoughtClipGivesTheRifleAndTheHudItsMagazine) {
    // The suffix is the upgrade number, 5, not the inventory slot, 10. The sight is left unbought,
    // so the test also sees that an attachment without a purchase stays hidden.
    engine.prefs().setFloat("Clip_5", 1.0f);
    engine.prefs().setFloat("Muzzle_5", 1.0f);
    open();
    game::WeaponBehavior& w = *rifle();
    EXPECT_TRUE(w.gameObject().activeInHierarchy());  // in the hands
    EXPECT_EQ(w.bulletsLeft, 90);
    EXPECT_EQ(w.bulletsPerClip, 90);
    EXPECT_EQ(w.bulletsToReload, 90);
    // The larger magazine comes full without drawing on the reserve, which still has the table's
    // value.
    EXPECT_EQ(w.ammo, rangeRifle().ammo);
    EXPECT_TRUE(part("Clip")->activeSelf());
    EXPECT_FALSE(part("StandardClip")->activeSelf());
    EXPECT_TRUE(part("Muzzle")->activeSelf());
    EXPECT_FALSE(part("Sight")->activeSelf());
    game::ButtonController& hud = *game::ButtonController::Instance.get();
    EXPECT_EQ(hud.CurrentBullets->getComponent<engine::Text>()->text, "90");
    // The slider spans clip and reserve together, so the bought clip raises its maximum as well.
    EXPECT_EQ(hud.AmmoObj->getComponent<engine::Slider>()->maxValue, 90 + rangeRifle().ammo);
}

// Writes no preferences, so the expected values come straight from the weapon table.
TEST_F(AttachmentRangeTest, WithoutPurchasesTheRifleKeepsItsStandardParts) {
    open();
    EXPECT_EQ(rifle()->bulletsPerClip, rangeRifle().bulletsPerClip);
    EXPECT_TRUE(part("StandardClip")->activeSelf());
    EXPECT_FALSE(part("Clip")->activeSelf());
    EXPECT_EQ(game::ButtonController::Instance->AmmoObj->getComponent<engine::Slider>()->maxValue,
              rangeRifle().bulletsPerClip + rangeRifle().ammo);
}

}  // namespace
}  // namespace content::training
