/*
 * Runs the weapon shop for the primary and the secondary panel, choosing the table by whether the
 * primary panel is visible. The Next and Previous buttons move a shared zero-based counter and
 * pass it to land, which sets the pose, calls show for the models and markers, and picks the
 * Select or Buy display. Buying and selecting go through buy, which charges the points and records
 * ownership in the preferences. Beware of two countings: the counter and the tables start at 0,
 * while show and the saved selection start at 1.
 */
#include "store/Button_Which_Show_Weapon_OneByOne.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "combat/WeaponSelectionIK.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

using engine::GameObject;
using Shop = Button_Which_Show_Weapon_OneByOne;

// Shared by both panels, so whichever acted last owns the value. Code that indexes a table with it
// checks the range first.
engine::ClassWide<int> Shop::CounterForWeapon{0};

// A row's position is its weapon index; its fields are ownership key, price, unlock key and lock
// text. Row 0 is the free starting weapon and stays blank, so index 0 must be handled before any
// key or price is read.
const ShopWeapon Shop::kPrimary[kPrimaryWeapons] = {
    {},
    {"W1", 300, "Level2Completed", "UNLOCK AT LEVEL 3"},
    {"W2", 650, "Level4Completed", "UNLOCK AT LEVEL 5"},
    {"W3", 1000, "Level6Completed", "UNLOCK AT LEVEL 7"},
    {"W4", 1400, "Level8Completed", "UNLOCK AT LEVEL 9"},
    {"W5", 1720, "Level11Completed", "UNLOCK AT LEVEL 12"},
    {"W6", 2050, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W7", 2360, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W8", 2430, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W9", 2800, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W10", 3150, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W11", 3400, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W12", 3780, "Level13Completed", "UNLOCK AT LEVEL 14"},
    {"W13", 4210, "Level13Completed", "UNLOCK AT LEVEL 14"},
};

const ShopWeapon Shop::kSecondary[kSecondaryWeapons] = {
    {},
    {"SW1", 200, "Level3Completed", "UNLOCK AT LEVEL 4"},
    {"SW2", 560, "Level6Completed", "UNLOCK AT LEVEL 7"},
    {"SW3", 920, "Level9Completed", "UNLOCK AT LEVEL 10"},
    {"SW4", 1300, "Level9Completed", "UNLOCK AT LEVEL 10"},
    {"SW5", 1720, "Level9Completed", "UNLOCK AT LEVEL 10"},
    {"SW6", 2000, "Level9Completed", "UNLOCK AT LEVEL 10"},
};

namespace {

constexpr engine::Color kTierShown{0, 1, 0, 1};
constexpr engine::Color kTierOther{1, 1, 1, 1};

std::span<const ShopWeapon> rows(bool primary) {
    if (primary) return Shop::kPrimary;
    return Shop::kSecondary;
}

/// A pose change on landing: a trigger reset first (may be empty), then one fired.
struct Pose {
    std::string_view reset{}, fire{};
};

/// The pose on landing at an index, stepping forward and back.
struct Landing {
    Pose next, previous;
};

// Each pose clears the opposite trigger before firing its own, so a trigger left pending cannot
// undo it.
const Pose kRelax{trigger::kPistolIdled, trigger::kPistolIdledRelaxed};
const Pose kAim{trigger::kPistolIdledRelaxed, trigger::kPistolIdled};

// Indexed by the weapon landed on. An empty pose leaves the animator alone: stepping from 2 to 3,
// or from 3 back to 2, keeps the relaxed pose already set.
const Landing kSecondaryPoses[Shop::kSecondaryWeapons] = {
    {{}, kRelax}, {kAim, kAim},     {kRelax, {}}, {{}, kRelax},
    {kAim, kAim}, {kRelax, kRelax}, {kAim, kAim},
};

// Only index 13 has a pose of its own. With 14 entries in Weapon, its neighbours are 0 going
// forward and 12 going back, so those two landings restore the rifle pose and other steps need no
// trigger.
Pose primaryPose(int c, bool next) {
    if (c == 0 && next) return {{}, trigger::kRifleIdled};
    if (c == 12 && !next) return {{}, trigger::kRifleIdled};
    if (c == 13) return {{}, trigger::kMiniGun};
    return {};
}

// Accepts null, so unassigned scene references can be passed straight in.
void setActive(GameObject* g, bool on) {
    if (g) g->setActive(on);
}

}  // namespace

void Shop::reflect(engine::Reflector<Shop>& r) {
    r.method(method::kNextButton, &Shop::NextButton)
        .method(method::kPreviousButton, &Shop::PreviousButton)
        .method(method::kBuyButton, &Shop::BuyButton)
        .method(method::kSecondaryWeaponActive, &Shop::SecondaryWeaponActive)
        .method(method::kSelectButton, &Shop::SelectButton)
        .method(method::kLoadLevelFunc, &Shop::LoadLevelFunc);
    // The sequence counts from 0 and the names from 1, so I = 0 registers Weapon1Active; the fold
    // adds one method per weapon.
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (r.method("Weapon" + std::to_string(I + 1) + "Active", &Shop::WeaponActive<I + 1>), ...);
    }
    (std::make_integer_sequence<int, kPrimaryWeapons>{});
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (r.method("SWeapon" + std::to_string(I + 1) + "Active", &Shop::SWeaponActive<I + 1>), ...);
    }
    (std::make_integer_sequence<int, kSecondaryWeapons>{});
}

// Also false when there is no panel handler, so a false result alone does not prove that the
// secondary panel is up.
bool Shop::primaryShown() {
    const CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get();
    return panels && panels->PrimaryWeapon && panels->PrimaryWeapon->activeInHierarchy();
}

float Shop::points(engine::Component& c) {
    const float p = c.prefs().getFloat(pref::kPoints);
    // A NaN would make every "have < price" test false and an infinity would cover any price, so
    // both count as 0.
    if (std::isfinite(p)) return p;
    c.log().warning("weapon shop: \"Points\" is not a number; counted as 0");
    return 0;
}

GameObject* Shop::entry(const std::vector<engine::Ref<GameObject>>& list, size_t i,
                        const char* name) {
    // A missing entry becomes null, which setActive accepts. The warned_ list keeps a short scene
    // list from logging the same name at each step.
    if (i < list.size()) return list[i].get();
    if (std::find(warned_.begin(), warned_.end(), name) == warned_.end()) {
        warned_.push_back(name);
        log().warning("weapon shop: '{0}' has no {1} entry {2}; skipped", gameObject().name(), name,
                      i);
    }
    return nullptr;
}

// ---- set-up

void Shop::awake() {
    CounterForWeapon = 0;
}

void Shop::onEnable() {
    showPriceTag(false);
    if (ScorePoints* score = ScorePoints::Instance.get())
        setActive(score->EarnPointsObj.get(), false);
    // Shown again (Back, or a second visit): the other panel left its index in the shared
    // counter, so Buy and Select would act on a weapon this panel is not showing.
    if (started_)
        if (const int shown = shownIndex(); shown >= 0) CounterForWeapon = shown;
}

void Shop::start() {
    started_ = true;
    CounterForWeapon = 0;
    const bool primary = primaryShown();
    const auto list = rows(primary);
    // Searches from the dearest row down and stops at the first owned one: with W2 and W5 owned, n
    // = 6 matches W5 at row 5. If nothing is owned, the starting weapon is shown.
    for (int n = int(list.size()); n >= 2; --n) {
        if (prefs().getInt(list[size_t(n - 1)].key) != 1) continue;
        // The pose is set here because show does not touch the animator.
        if (primary && n == kPrimaryWeapons) {
            log().info("MiniGun Selected");
            setTrigger(trigger::kMiniGun);
        } else if (!primary && (n == 5 || n == 2)) {
            setTrigger(trigger::kPistolIdled);
        }
        show(primary, n);
        return;
    }
    show(primary, 1);
}

int Shop::shownIndex() const {
    // Reads each object's own flag, so the answer holds even while a parent panel is hidden. It
    // relies on show leaving one model active.
    for (size_t i = 0; i < Weapon.size(); ++i)
        if (Weapon[i] && Weapon[i]->activeSelf()) return int(i);
    return -1;
}

// ---- showing and stepping

void Shop::show(bool primary, int n) {
    // Here n counts from 1 and must lie within the table; callers ensure that.
    const ShopWeapon& row = rows(primary)[size_t(n - 1)];
    if (n >= 2 && prefs().getInt(row.unlockKey) != 1) {
        if (GameObject* lock = LockText.get()) {
            lock->setActive(true);
            if (auto* text = lock->getComponent<engine::Text>()) text->text = row.lockText;
        }
    }
    SoundEffectsHelper::Click();
    CounterForWeapon = n - 1;
    // Weapons beyond the last tier share its marker.
    const int tier = std::min(n - 1, (primary ? kPrimaryTiers : kSecondaryTiers) - 1);
    for (size_t i = 0; i < ButtonWeaponObj.size(); ++i)
        if (GameObject* marker = ButtonWeaponObj[i].get())
            if (auto* image = marker->getComponent<engine::Image>())
                image->color = int(i) == tier ? kTierShown : kTierOther;
    const size_t count = rows(primary).size();
    // Loops over the table rather than the scene lists, so a list that is too short is reported by
    // entry instead of being passed over silently.
    for (size_t i = 0; i < count; ++i) {
        const bool on = int(i) == n - 1;
        setActive(entry(Weapon, i, "Weapon"), on);
        setActive(entry(WeaponInHand, i, "WeaponInHand"), on);
    }
    // Only the primary weapons move the left hand's IK target; a missing entry clears it.
    if (primary)
        if (WeaponSelectionIK* ik = WeaponSelectionIK::Instance.get())
            ik->leftHandIkTarget = entry(WeaponIk, size_t(n - 1), "WeaponIk");
}

void Shop::NextButton() {
    if (ScorePoints* score = ScorePoints::Instance.get())
        setActive(score->EarnPointsObj.get(), false);
    log().info("Points : {0}", ScorePoints::pointsText(points(*this)));
    SoundEffectsHelper::Click();
    const bool primary = primaryShown();
    const int last = int(Weapon.size()) - 1;
    // Wraps at the end of the scene's Weapon list, not of the table; land ignores an index the
    // table does not have.
    CounterForWeapon = CounterForWeapon < last ? CounterForWeapon + 1 : 0;
    land(primary, true, CounterForWeapon);
}

void Shop::PreviousButton() {
    if (ScorePoints* score = ScorePoints::Instance.get())
        setActive(score->EarnPointsObj.get(), false);
    SoundEffectsHelper::Click();
    bool primary = primaryShown();
    // With neither panel visible the press must not move the counter, so the secondary panel is
    // confirmed first.
    if (!primary) {
        const CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get();
        if (!panels || !panels->SecondaryWeapon || !panels->SecondaryWeapon->activeInHierarchy())
            return;
        log().info("Secondary Weapon");
    }
    // From 0 it wraps to the table's last row; otherwise it steps down by one.
    CounterForWeapon = CounterForWeapon >= 1 ? CounterForWeapon - 1
                                             : (primary ? kPrimaryWeapons : kSecondaryWeapons) - 1;
    land(primary, false, CounterForWeapon);
}

void Shop::land(bool primary, bool next, int c) {
    const auto list = rows(primary);
    if (c < 0 || c >= int(list.size())) return;
    const Pose pose =
        primary ? primaryPose(c, next)
                : (next ? kSecondaryPoses[size_t(c)].next : kSecondaryPoses[size_t(c)].previous);
    // The reset comes first, so the opposite trigger is gone before the new one fires.
    if (!pose.reset.empty()) setTrigger(pose.reset, true);
    if (!pose.fire.empty()) setTrigger(pose.fire);
    // The starting weapon has no price or key, so it goes straight to Select.
    if (c == 0) {
        setActive(SelectButtonObj.get(), true);
        setActive(BuyButtonObj.get(), false);
        showPriceTag(false);
        show(primary, 1);
        return;
    }
    showPriceTag(false);
    show(primary, c + 1);
    const ShopWeapon& row = list[size_t(c)];
    const float have = points(*this);
    ScorePoints* score = ScorePoints::Instance.get();
    if (have >= row.price && prefs().getInt(row.key) != 0) {
        ownedDisplay();
        return;
    }
    setActive(SelectButtonObj.get(), false);
    setActive(BuyButtonObj.get(), true);
    if (score && have < row.price) setActive(score->EarnPointsObj.get(), true);
    showPriceTag(true);
    // Must follow show, which may have put the lock text in this same label; the price replaces
    // it.
    if (GameObject* lock = LockText.get())
        if (auto* text = lock->getComponent<engine::Text>())
            text->text = ScorePoints::pointsText(row.price);
}

// ---- buying and choosing

bool Shop::buy(bool primary, int c) {
    // Expects c of 1 or more. An owned weapon returns true without a charge. Otherwise the points
    // must cover the price, equality included: 700 points buy W2 at 650 and leave 50. Too few
    // points open the score panel, change no preference and return false.
    const ShopWeapon& row = rows(primary)[size_t(c)];
    const bool owned = prefs().getInt(row.key) == 1;
    const float have = points(*this);
    ScorePoints* score = ScorePoints::Instance.get();
    if (!owned && have < row.price) {
        if (score) setActive(score->ScorePanel.get(), true);
        return false;
    }
    if (!owned) {
        prefs().setFloat(pref::kPoints, have - row.price);
        if (score && score->PointsText)
            score->PointsText->text = ScorePoints::pointsText(have - row.price);
        prefs().setInt(row.key, 1);
    }
    return true;
}

void Shop::ownedDisplay() {
    setActive(SelectButtonObj.get(), true);
    setActive(BuyButtonObj.get(), false);
    if (ScorePoints* score = ScorePoints::Instance.get()) {
        setActive(score->ScorePanel.get(), false);
        setActive(score->EarnPointsObj.get(), false);
    }
    showPriceTag(false);
}

void Shop::BuyButton() {
    const bool primary = primaryShown();
    SoundEffectsHelper::Click();
    const int c = CounterForWeapon;
    const int count = primary ? kPrimaryWeapons : kSecondaryWeapons;
    // The counter is shared and can exceed this panel's table, so it is checked before it selects
    // a row.
    if (c < 0 || c >= count) return;
    if (c == 0) {
        // Index 0 needs no purchase: the primary panel hands over to the secondary one, and the
        // secondary panel, being the last step, starts the level.
        if (primary) {
            log().info("ActiveSecondaryWeapon");
            setActive(SecondaryWeapon.get(), true);
            prefs().setInt(pref::kWeaponSelectedIndex, 1);
            hideOwnPanel();
        } else {
            prefs().setInt(pref::kSWeaponSelectedIndex, 1);
            LoadLevelFunc();
        }
        return;
    }
    if (!buy(primary, c)) return;
    // Saved counting from 1, so index 3 is stored as 4.
    prefs().setInt(primary ? pref::kWeaponSelectedIndex : pref::kSWeaponSelectedIndex, c + 1);
    ownedDisplay();
}

// Uses the primary table whichever panel is visible. If the purchase fails, this panel stays open
// and the saved selection is unchanged.
void Shop::SecondaryWeaponActive() {
    SoundEffectsHelper::Click();
    const int c = CounterForWeapon;
    if (c == 0) {
        setActive(SecondaryWeapon.get(), true);
        prefs().setInt(pref::kWeaponSelectedIndex, 1);
        hideOwnPanel();
    } else if (c >= 1 && c < kPrimaryWeapons && buy(true, c)) {
        prefs().setInt(pref::kWeaponSelectedIndex, c + 1);
        setActive(SecondaryWeapon.get(), true);
        hideOwnPanel();
    }
    // Opening the secondary panel can wake its own shop component, which resets the shared
    // counter, so this may differ from c.
    log().info("CounterForWeapon : {0}", CounterForWeapon.get());
}

// The secondary counterpart: the choice is saved first and then the level starts, while a failed
// purchase does neither.
void Shop::SelectButton() {
    SoundEffectsHelper::Click();
    const int c = CounterForWeapon;
    if (c == 0) {
        prefs().setInt(pref::kSWeaponSelectedIndex, 1);
        LoadLevelFunc();
    } else if (c >= 1 && c < kSecondaryWeapons && buy(false, c)) {
        prefs().setInt(pref::kSWeaponSelectedIndex, c + 1);
        LoadLevelFunc();
    }
}

void Shop::LoadLevelFunc() {
    SoundEffectsHelper::Click();
    setActive(PlayerWeaponHolder.get(), false);
    // Runs over WeaponInHand and lets entry cover a Weapon list that is shorter.
    for (size_t j = 0; j < WeaponInHand.size(); ++j) {
        setActive(WeaponInHand[j].get(), false);
        setActive(entry(Weapon, j, "Weapon"), false);
    }
    // Without a panel handler the weapons are hidden but no fade begins.
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->WeaponSelection.get());
}

// ---- helpers

void Shop::showPriceTag(bool on) {
    // Switches the label's parent, so whatever else sits under it appears and disappears with the
    // text.
    if (GameObject* lock = LockText.get()) setActive(lock->parent(), on);
}

void Shop::setTrigger(std::string_view name, bool reset) {
    GameObject* holder = PlayerWeaponHolder.get();
    engine::Animator* anim = holder ? holder->getComponent<engine::Animator>() : nullptr;
    // Without a holder or an animator the pose is skipped and the shop still works.
    if (!anim) return;
    if (reset)
        anim->resetTrigger(name);
    else
        anim->setTrigger(name);
}

void Shop::hideOwnPanel() {
    // Hides the parent and leaves this object's own flag set, so showing the parent again runs
    // onEnable, which restores the counter.
    setActive(gameObject().parent(), false);
}

}  // namespace game
