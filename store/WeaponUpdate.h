// The attachment upgrade screen: the mission's upgrade weapon (0..10) with its muzzle, grip,
// clip and sight; a kind button previews an attachment and shows its price, the upgrade
// button buys it for points ("Muzzle_5" = 1.0 ...), and bought kinds stay fitted and greyed.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/ui/Sprite.h"
#include "store/StoreNames.h"

namespace engine {
class Text;
}

namespace game {

class WeaponInfo;

/// The four attachment kinds, in the order of the preference key families.
enum class AttachmentKind { Muzzle, Grip, Clip, Sight };

class WeaponUpdate : public engine::Behaviour<WeaponUpdate> {
public:
    using Objects = std::vector<engine::Ref<engine::GameObject>>;
    static constexpr int kWeapons = 11;  ///< upgrade weapon indexes 0..10

    /// The upgrade weapon on show; the stat bars read it.
    static engine::ClassWide<int> CounterForWeapon;

    Objects Weapons;
    Objects Muzzle, Grip, Clip, Sight;
    Objects DeactiveMuzzle, DeactiveGrip, DeactiveClip, DeactiveSight;
    std::vector<float> MuzzlePower, GripPower, ClipPower, SightPower;  ///< not read
    Objects MuzzleButton, GripButton, ClipButton, SightButton;
    std::vector<float> MuzzlePoints, GripPoints, ClipPoints, SightPoints;  ///< prices
    engine::Ref<engine::Text> PointNeeded;  ///< the price; its parent is the price panel
    engine::Ref<engine::Text> TotatPoints;  ///< the points total
    std::string WhichObjectToUpgrade;       ///< "Muzzle", "Grip", "Clip", "Sight" or empty
    engine::Ref<WeaponInfo> weaponInfo;     ///< not read
    engine::Sprite BuyButtonImage;          ///< a bought kind button's sprite
    bool ButtonPressed = false;             ///< false only while restoring the bought state
    engine::Ref<engine::GameObject> UpgradeButtonObj;  ///< may be unassigned
    engine::Ref<engine::GameObject> EarnPointsPanel;

    static void reflect(engine::Reflector<WeaponUpdate>& r);

    void start() override;

    /// Shows the mission's upgrade weapon ("Weapon") with its bought attachments.
    void WeaponActivationAccordingToLevelSelection();
    /// Restores the bought state of the weapon on show.
    void PurchasedItemEnable();
    void MuzzleActive();
    void GripActive();
    void ClipActive();
    void SightActive();
    /// Buys the kind chosen last on the weapon on show.
    void UpgradeButton();
    /// Greys the kind buttons of bought attachments.
    void DeactiveButtonIfTheGunObjectIsPurchased();
    void TextReassign();
    void TextReassign2();
    /// Leaves the screen for the dog selection.
    void SelectButton();
    /// Hides every weapon model.
    void DeactiveWeapon();

    /// Shows upgrade weapon n - 1 (n = 1..11).
    template <int N>
    void WeaponActive() {
        showWeapon(N - 1);
    }

    /// Whether `kind` can be bought on upgrade weapon `k` at all.
    static bool buyable(AttachmentKind kind, int k);
    /// The key of `kind` on weapon `k`: "Muzzle_3" ...
    static std::string key(AttachmentKind kind, int k);
    static std::string_view name(AttachmentKind kind);

private:
    struct Kind;
    const Kind& kind(AttachmentKind k) const;
    void showWeapon(int index);
    void kindOperation(AttachmentKind kind);
    void standardForm(AttachmentKind own, int k, bool ownStep);
    void pairForm(AttachmentKind own);
    void showPrice(AttachmentKind kind, int k);
    void revert(AttachmentKind y, int k);
    void revertPair(AttachmentKind y, bool showDefaults);
    void grey(AttachmentKind kind, int k, bool full);
    void writeTotal();
    float keyValue(AttachmentKind kind, int k) const;
    /// Entry `i` of a designer array: null when unassigned or, with one log line for the
    /// array, missing.
    engine::GameObject* at(const Objects& list, int i, const char* name);
    float price(const std::vector<float>& list, int i, const char* name);

    std::vector<std::string> warned_;  ///< arrays already reported short
};

}  // namespace game
