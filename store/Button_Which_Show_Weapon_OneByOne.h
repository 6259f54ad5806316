// The weapon shop carousel: one instance on each weapon panel (14 primary, 7 secondary
// weapons), stepping through the weapons, showing each in the shop character's hands, and
// buying or choosing one for points.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "store/StoreNames.h"

namespace game {

/// One weapon of the shop: ownership key, price, and the mission whose completion the lock
/// text names (weapon 1 of each kind has none: always owned).
struct ShopWeapon {
    std::string_view key{};
    float price = 0;
    std::string_view unlockKey{};
    std::string_view lockText{};
};

class Button_Which_Show_Weapon_OneByOne
    : public engine::Behaviour<Button_Which_Show_Weapon_OneByOne> {
public:
    static constexpr int kPrimaryWeapons = 14;
    static constexpr int kSecondaryWeapons = 7;
    static constexpr int kPrimaryTiers = 7, kSecondaryTiers = 4;
    static const ShopWeapon kPrimary[kPrimaryWeapons];
    static const ShopWeapon kSecondary[kSecondaryWeapons];

    /// The carousel index of the weapon on the active panel; one for both panels.
    static engine::ClassWide<int> CounterForWeapon;

    std::vector<engine::Ref<engine::GameObject>> Weapon;           ///< display models
    std::vector<engine::Ref<engine::GameObject>> ButtonWeaponObj;  ///< tier markers (images)
    std::vector<engine::Ref<engine::GameObject>> WeaponInHand;     ///< the character's models
    std::vector<engine::Ref<engine::GameObject>> WeaponIk;         ///< primary: grip targets
    engine::Ref<engine::GameObject> PlayerWeaponHolder;            ///< shop character (animator)
    engine::Ref<engine::GameObject> LockText;         ///< price tag label; its parent is the tag
    engine::Ref<engine::GameObject> SecondaryWeapon;  ///< primary: the panel Select opens
    engine::Ref<engine::GameObject> BuyButtonObj;
    engine::Ref<engine::GameObject> SelectButtonObj;

    static void reflect(engine::Reflector<Button_Which_Show_Weapon_OneByOne>& r);

    void awake() override;
    void onEnable() override;
    void start() override;

    void NextButton();
    void PreviousButton();
    void BuyButton();
    /// Select on the primary panel: choose the shown weapon, go on to the secondary panel.
    void SecondaryWeaponActive();
    /// Select on the secondary panel: choose the shown weapon and leave.
    void SelectButton();
    /// Leaves the weapon screen: its fader opens the dog selection.
    void LoadLevelFunc();

    /// Shows primary weapon N (1..14) or secondary weapon N (1..7).
    template <int N>
    void WeaponActive() {
        show(true, N);
    }
    template <int N>
    void SWeaponActive() {
        show(false, N);
    }

    /// Whether the primary panel is active, which decides the carousel both panels act on.
    static bool primaryShown();
    /// "Points" as a number; a non-finite value counts as 0 (with a log line).
    static float points(engine::Component& c);

private:
    void show(bool primary, int n);
    void land(bool primary, bool next, int c);
    /// The buy rule for row `c` (1 or more): accepted (and charged once) or refused.
    bool buy(bool primary, int c);
    void ownedDisplay();  ///< Select shown, Buy, the panels and the price tag hidden
    void showPriceTag(bool on);
    void setTrigger(std::string_view name, bool reset = false);
    void hideOwnPanel();
    /// The entry `i` of a designer array; null when unassigned or, with one log line for the
    /// array, missing.
    engine::GameObject* entry(const std::vector<engine::Ref<engine::GameObject>>& list, size_t i,
                              const char* name);
    int shownIndex() const;  ///< the carousel index of the active display model, or -1

    bool started_ = false;
    std::vector<const char*> warned_;  ///< designer arrays already reported short
};

}  // namespace game
