/*
 * Runs the attachment upgrade screen for the weapon index in CounterForWeapon. On start it reads
 * that index from the preferences, shows the model and runs the four kind operations with
 * ButtonPressed false, which fits bought attachments without previewing others. After that, a kind
 * operation records its kind in WhichObjectToUpgrade and previews it, and UpgradeButton() uses the
 * recorded kind to check price and balance, store the purchase and grey the button. The preference
 * keys are the lasting record of purchases; restoring, reverting and greying all read them.
 */
#include "store/WeaponUpdate.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/MissionNames.h"
#include "missions/ScorePoints.h"
#include "shell/CanvasPanelHandler.h"
#include "shell/FadeCanvas.h"
#include "shell/SoundEffectsHelper.h"
#include "store/Button_Which_Show_Weapon_OneByOne.h"

namespace game {

using engine::GameObject;
using K = AttachmentKind;

engine::ClassWide<int> WeaponUpdate::CounterForWeapon{0};

/// A kind's arrays on the component.
struct WeaponUpdate::Kind {
    // Pointers to members, so the one static table in kind() serves any instance through this->*.
    Objects WeaponUpdate::*objects;
    Objects WeaponUpdate::*defaults;
    Objects WeaponUpdate::*buttons;
    std::vector<float> WeaponUpdate::*prices;
};

namespace {

// Used both to register the method in reflect() and to schedule it with invoke(), so the two names
// agree.
constexpr const char* kTextReassign = "TextReassign";
constexpr const char* kTextReassign2 = "TextReassign2";
constexpr float kFirstRefresh = 0.2f;   ///< s after a purchase attempt
constexpr float kSecondRefresh = 3.0f;  ///< s after the first refresh
/// A fully greyed button keeps its hue, darkened.
constexpr float kGreyShade = 0.5f;

/// What a kind operation does on one upgrade weapon.
enum class Form {
    // No preview; kindOperation() still shows the price of a buyable kind, as for the muzzle on
    // weapon 6 or the sight on weapon 4.
    None,
    Standard,
    StandardIfAssigned,  ///< the own-kind step only when the attachment object exists
    Pair,                ///< weapon 1: positions 1 and 2 together
    ShowOnly,
};

/// By upgrade weapon index, then kind in the order Muzzle, Grip, Clip, Sight.
constexpr Form kCoverage[WeaponUpdate::kWeapons][4] = {
    {Form::Standard, Form::ShowOnly, Form::Standard, Form::StandardIfAssigned},
    {Form::Pair, Form::ShowOnly, Form::Pair, Form::ShowOnly},
    {Form::None, Form::None, Form::None, Form::StandardIfAssigned},
    {Form::Standard, Form::None, Form::None, Form::StandardIfAssigned},
    {Form::Standard, Form::None, Form::None, Form::None},
    {Form::Standard, Form::None, Form::Standard, Form::None},
    {Form::None, Form::None, Form::None, Form::StandardIfAssigned},
    {Form::Standard, Form::None, Form::Standard, Form::None},
    {Form::Standard, Form::None, Form::Standard, Form::None},
    {Form::None, Form::None, Form::Standard, Form::None},
    {Form::None, Form::None, Form::Standard, Form::None},
};

/// The indexes whose key a purchase can write, by kind (Grip: none).
constexpr int kBuyable[4][WeaponUpdate::kWeapons] = {
    {1, 1, 0, 1, 1, 1, 1, 1, 1, 0, 0},
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 1},
    {1, 0, 1, 1, 1, 0, 1, 0, 0, 0, 0},
};

/// How bought kind buttons are greyed: by index, kind in the order Muzzle, Grip, Clip, Sight.
enum class Grey { None, Partial, Full };
// Decides by weapon and kind alone; the caller checks whether the kind is bought. On weapon 1 the
// sight gets Partial while the muzzle and clip get Full.
Grey greying(K kind, int k) {
    if (k < 0 || k > 8) return Grey::None;
    if (kind == K::Grip || (k == 1 && kind == K::Sight)) return Grey::Partial;
    return Grey::Full;
}

/// The kinds each operation reverts, in its order.
constexpr K kMuzzleReverts[] = {K::Clip, K::Sight, K::Grip};
// Each list leaves out the operation's own kind. The order matters only if kinds share an object,
// when the last one reverted decides its state.
constexpr K kClipReverts[] = {K::Muzzle, K::Sight, K::Grip};
constexpr K kSightReverts[] = {K::Clip, K::Muzzle, K::Grip};
constexpr K kClipPairReverts[] = {K::Muzzle, K::Grip, K::Sight};

// The spans point at the constant arrays above, so they stay valid after the return. The pair flag
// changes the result for the clip alone.
std::span<const K> reverts(K own, bool pair) {
    switch (own) {
        case K::Muzzle:
            return kMuzzleReverts;
        case K::Clip:
            return pair ? std::span<const K>(kClipPairReverts) : kClipReverts;
        case K::Sight:
            return kSightReverts;
        // Grip has just the ShowOnly and None forms in kCoverage, and neither reverts other kinds.
        case K::Grip:
            break;
    }
    return {};
}

void setActive(GameObject* g, bool on) {
    // at() gives null for an unassigned or missing entry, and many callers pass its result
    // straight on.
    if (g) g->setActive(on);
}

// The label serves the log text and also identifies the array in warned_, so each kind's prices
// are reported separately.
const char* pricesName(K kind) {
    switch (kind) {
        case K::Muzzle:
            return "MuzzlePoints";
        case K::Grip:
            return "GripPoints";
        case K::Clip:
            return "ClipPoints";
        case K::Sight:
            return "SightPoints";
    }
    return "";
}

std::string floatText(float v) {
    return ScorePoints::pointsText(v);
}

}  // namespace

void WeaponUpdate::reflect(engine::Reflector<WeaponUpdate>& r) {
    using W = WeaponUpdate;
    r.method(method::kSelectButton, &W::SelectButton)
        .method("WeaponActivationAccordingToLevelSelection",
                &W::WeaponActivationAccordingToLevelSelection)
        .method("PurchasedItemEnable", &W::PurchasedItemEnable)
        .method(method::kMuzzleActive, &W::MuzzleActive)
        .method(method::kGripActive, &W::GripActive)
        .method(method::kClipActive, &W::ClipActive)
        .method(method::kSightActive, &W::SightActive)
        .method(method::kUpgradeButton, &W::UpgradeButton)
        .method("DeactiveButtonIfTheGunObjectIsPurchased",
                &W::DeactiveButtonIfTheGunObjectIsPurchased)
        .method(kTextReassign, &W::TextReassign)
        .method(kTextReassign2, &W::TextReassign2)
        .method("DeactiveWeapon", &W::DeactiveWeapon);
    [&]<int... I>(std::integer_sequence<int, I...>) {
        (r.method("Weapon" + std::to_string(I + 1) + "Active", &W::WeaponActive<I + 1>), ...);
    }
    (std::make_integer_sequence<int, kWeapons>{});
}

// Each view covers a string literal, which is why callers can pass name(kind).data() as a
// null-terminated label.
std::string_view WeaponUpdate::name(K kind) {
    switch (kind) {
        case K::Muzzle:
            return "Muzzle";
        case K::Grip:
            return "Grip";
        case K::Clip:
            return "Clip";
        case K::Sight:
            return "Sight";
    }
    return "";
}

// These strings are the stored purchase keys. A change to the format or to name() would leave
// earlier purchases unfound.
std::string WeaponUpdate::key(K kind, int k) {
    return std::string(name(kind)) + "_" + std::to_string(k);
}

bool WeaponUpdate::buyable(K kind, int k) {
    // The range test comes first, so k is a valid column by the time the table is read.
    return k >= 0 && k < kWeapons && kBuyable[int(kind)][k] != 0;
}

const WeaponUpdate::Kind& WeaponUpdate::kind(K k) const {
    // The rows must follow the order of AttachmentKind, because the enum value is the index.
    static const Kind kinds[] = {
        {&WeaponUpdate::Muzzle, &WeaponUpdate::DeactiveMuzzle, &WeaponUpdate::MuzzleButton,
         &WeaponUpdate::MuzzlePoints},
        {&WeaponUpdate::Grip, &WeaponUpdate::DeactiveGrip, &WeaponUpdate::GripButton,
         &WeaponUpdate::GripPoints},
        {&WeaponUpdate::Clip, &WeaponUpdate::DeactiveClip, &WeaponUpdate::ClipButton,
         &WeaponUpdate::ClipPoints},
        {&WeaponUpdate::Sight, &WeaponUpdate::DeactiveSight, &WeaponUpdate::SightButton,
         &WeaponUpdate::SightPoints},
    };
    return kinds[int(k)];
}

GameObject* WeaponUpdate::at(const Objects& list, int i, const char* array) {
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)].get();
    // The label decides whether a warning is repeated, not the list or the entry. The four default
    // arrays share "default parts", so only the first short one among them is logged.
    if (std::find(warned_.begin(), warned_.end(), array) == warned_.end()) {
        warned_.emplace_back(array);
        log().warning("upgrade screen: '{0}' has no {1} entry {2}; skipped", gameObject().name(),
                      array, i);
    }
    return nullptr;
}

float WeaponUpdate::price(const std::vector<float>& list, int i, const char* array) {
    if (i >= 0 && size_t(i) < list.size()) return list[size_t(i)];
    if (std::find(warned_.begin(), warned_.end(), array) == warned_.end()) {
        warned_.emplace_back(array);
        log().warning("upgrade screen: '{0}' has no {1} entry {2}; skipped", gameObject().name(),
                      array, i);
    }
    // UpgradeButton() takes a negative price as not for sale, while 0 is a valid price.
    return -1;
}

float WeaponUpdate::keyValue(K kind, int k) const {
    return prefs().getFloat(key(kind, k));
}

// ---- preparing and showing

void WeaponUpdate::start() {
    WeaponActivationAccordingToLevelSelection();
}

void WeaponUpdate::WeaponActivationAccordingToLevelSelection() {
    const int v = prefs().getInt(pref::kWeapon);
    // Set before the calls below, which all work on the weapon in CounterForWeapon.
    CounterForWeapon = v;
    log().info("--------------------------------------------------------- CounterForWeapon: {0}",
               v);
    // With a stored value outside 0..10 the models stay as they are, and kindOperation() returns
    // early for that index too.
    if (v >= 0 && v < kWeapons) showWeapon(v);
    PurchasedItemEnable();
    writeTotal();  // otherwise the total shows nothing true until a purchase is tried
    // The upgrade button now buys the clip: a price panel still up from a preview shows
    // what it would take.
    if (engine::Text* needed = PointNeeded.get())
        if (needed->gameObject().parent() && needed->gameObject().parent()->activeSelf() &&
            buyable(K::Clip, v) && keyValue(K::Clip, v) != 1.0f)
            needed->text = floatText(price(ClipPoints, v, pricesName(K::Clip)));
}

// Switches the index and the models but not the attachments; fitting the bought ones is the work
// of PurchasedItemEnable(). Being called on start as well, it plays the click then too.
void WeaponUpdate::showWeapon(int index) {
    SoundEffectsHelper::Click();
    CounterForWeapon = index;
    for (int i = 0; i < kWeapons; ++i)
        setActive(at(Weapons, i, "Weapons"), i == index);
}

void WeaponUpdate::PurchasedItemEnable() {
    // While this is false the kind operations show no price and fit an attachment of the standard
    // or pair form only if its key is set. It must be true again at the end, or later button
    // presses would not preview.
    ButtonPressed = false;
    MuzzleActive();
    GripActive();
    SightActive();
    // The clip goes last for two effects. On weapon 1 its pair form takes off the grip and sight
    // that the ShowOnly form has just put on, unless they are bought. It also leaves "Clip" in
    // WhichObjectToUpgrade, which the price shown on opening relies on.
    ClipActive();
    DeactiveButtonIfTheGunObjectIsPurchased();
    ButtonPressed = true;
}

void WeaponUpdate::DeactiveWeapon() {
    // Walks the list itself instead of the 11 indexes, so a short list gives no warning and extra
    // entries are hidden too.
    for (auto& w : Weapons)
        setActive(w.get(), false);
}

void WeaponUpdate::SelectButton() {
    // Without a panel handler there is no fade, but the models are still hidden.
    if (CanvasPanelHandler* panels = CanvasPanelHandler::Instance.get())
        FadeCanvas::StartFadeOf(panels->WeaponSelection.get());
    DeactiveWeapon();
}

// ---- the kind operations

void WeaponUpdate::MuzzleActive() {
    const int k = CounterForWeapon;
    // Recorded even if the muzzle has no form on this weapon; UpgradeButton() checks buyable()
    // before it charges.
    WhichObjectToUpgrade = name(K::Muzzle);
    log().info("MUZZLE BUTTON COUNTER : {0}", k);
    // The tests on k here choose log lines only; kindOperation() does the work.
    if (ButtonPressed) {
        if (k == 3 || k == 4) log().info("MUZZLE ACTIVE");
        if (k == 5 || k == 7) log().info("MUZZLE ACTIVE 5");
        if (k == 8) log().info("MUZZLE ACTIVE 8");
    }
    kindOperation(K::Muzzle);
}

void WeaponUpdate::GripActive() {
    // UpgradeButton() does not look for this name, so a press on it after the grip buys nothing.
    WhichObjectToUpgrade = name(K::Grip);
    kindOperation(K::Grip);
}

void WeaponUpdate::ClipActive() {
    const int k = CounterForWeapon;
    WhichObjectToUpgrade = name(K::Clip);
    log().info("Clip Active");
    log().info("Counter For Weapon :{0}", k);
    if (k == 10) {
        log().info("Counter For Weapon 10");
        if (ButtonPressed)
            log().info("Button Pressed");
        else if (keyValue(K::Clip, k) != 0.0f)
            log().info("Not Button Pressed");
    }
    kindOperation(K::Clip);
}

void WeaponUpdate::SightActive() {
    const int k = CounterForWeapon;
    WhichObjectToUpgrade = name(K::Sight);
    log().info("SIGHT Active");
    log().info("COUNTER FOR WEAPON : {0}", k);
    if (k == 2 || k == 3 || k == 6) {
        log().info("SIGHT BUTTON PRESSED");
        if (ButtonPressed && at(Sight, k, "Sight")) log().info("BUTTON PRESSED");
    }
    kindOperation(K::Sight);
}

void WeaponUpdate::kindOperation(K own) {
    const int k = CounterForWeapon;
    // Keeps k within the rows of kCoverage, which is read next.
    if (k < 0 || k >= kWeapons) return;
    const Form form = kCoverage[k][int(own)];
    switch (form) {
        case Form::None:
            break;
        case Form::Standard:
            standardForm(own, k, true);
            break;
        case Form::StandardIfAssigned:
            // Without an attachment object the own step is skipped, so the default part is not
            // hidden with nothing to replace it. The other kinds are reverted all the same.
            standardForm(own, k, at(this->*kind(own).objects, k, name(own).data()) != nullptr);
            break;
        case Form::Pair:
            pairForm(own);
            break;
        case Form::ShowOnly:
            // Shown whether bought or not, and without a price. An unbought one comes off again
            // when another kind's operation reverts it.
            setActive(at(this->*kind(own).objects, k, name(own).data()), true);
            break;
    }
    // A kind that can be bought but has no preview here still shows the price the upgrade
    // button would take.
    const bool previewed =
        form == Form::Standard || form == Form::Pair ||
        (form == Form::StandardIfAssigned && at(this->*kind(own).objects, k, name(own).data()));
    if (ButtonPressed && !previewed && buyable(own, k)) showPrice(own, k);
}

void WeaponUpdate::showPrice(K own, int k) {
    if (engine::Text* needed = PointNeeded.get()) {
        // The text's parent is the panel, so the panel appears together with its price.
        setActive(needed->gameObject().parent(), true);
        needed->text = floatText(price(this->*kind(own).prices, k, pricesName(own)));
    }
    setActive(UpgradeButtonObj.get(), true);
}

void WeaponUpdate::standardForm(K own, int k, bool ownStep) {
    const Kind& x = kind(own);
    if (ownStep) {
        GameObject* object = at(this->*x.objects, k, name(own).data());
        GameObject* fallback = at(this->*x.defaults, k, "default parts");
        // A press previews the attachment whether or not it is bought; a restore fits it only when
        // its key is set.
        if (ButtonPressed) {
            showPrice(own, k);
            setActive(fallback, false);
            setActive(object, true);
        } else if (keyValue(own, k) != 0.0f) {
            setActive(fallback, false);
            setActive(object, true);
        }
    }
    // Takes off what earlier previews left behind. After an unbought muzzle preview on weapon 0,
    // pressing the clip brings the default muzzle back, while a bought muzzle stays on.
    for (K y : reverts(own, false))
        revert(y, k);
}

void WeaponUpdate::revert(K y, int k) {
    const Kind& kindY = kind(y);
    GameObject* object = at(this->*kindY.objects, k, name(y).data());
    // A bought attachment stays fitted. With no attachment object there is nothing to take off, so
    // the default part is left as it is.
    if (!object || keyValue(y, k) != 0.0f) return;
    object->setActive(false);
    setActive(at(this->*kindY.defaults, k, "default parts"), true);
}

// Entries 1 and 2 of the arrays are both parts of weapon 1 here, while the price and the key use
// index 1 alone: one purchase of "Muzzle_1" fits both muzzles.
void WeaponUpdate::pairForm(K own) {
    const Kind& x = kind(own);
    auto both = [&](const Objects& list, bool on) {
        setActive(at(list, 1, name(own).data()), on);
        setActive(at(list, 2, name(own).data()), on);
    };
    if (ButtonPressed) {
        showPrice(own, 1);
        both(this->*x.defaults, false);
        both(this->*x.objects, true);
    } else if (keyValue(own, 1) != 0.0f) {
        both(this->*x.defaults, false);
        both(this->*x.objects, true);
    }
    for (K y : reverts(own, true))
        revertPair(y, own == K::Muzzle);
}

void WeaponUpdate::revertPair(K y, bool showDefaults) {
    const Kind& kindY = kind(y);
    GameObject* a = at(this->*kindY.objects, 1, name(y).data());
    GameObject* b = at(this->*kindY.objects, 2, name(y).data());
    // Both objects must exist before either is touched, so a pair does not end up half reverted.
    if (!a || !b || keyValue(y, 1) != 0.0f) return;
    a->setActive(false);
    b->setActive(false);
    if (!showDefaults) return;
    GameObject* da = at(this->*kindY.defaults, 1, "default parts");
    GameObject* db = at(this->*kindY.defaults, 2, "default parts");
    // The default parts also return as a pair or not at all.
    if (da && db) {
        da->setActive(true);
        db->setActive(true);
    }
}

// ---- buying, greying, the total

void WeaponUpdate::UpgradeButton() {
    const int k = CounterForWeapon;
    K own = K::Grip;
    bool found = false;
    // The names differ, so at most one candidate matches. The grip is left out because kBuyable
    // has no weapon for it.
    for (K candidate : {K::Muzzle, K::Clip, K::Sight})
        if (WhichObjectToUpgrade == name(candidate) && buyable(candidate, k)) {
            own = candidate;
            found = true;
        }
    // A bought attachment is never paid for again.
    if (found && keyValue(own, k) == 1.0f) found = false;
    if (found && own == K::Sight) {
        if (k >= 2 && k <= 4) log().info("SIGHT 2");
        if (k == 6) log().info("SIGHT 6");
    }
    // The price is looked up only for a kind that can be bought, so other presses cause no warning
    // about a short price array.
    const float cost = found ? price(this->*kind(own).prices, k, pricesName(own)) : 0;
    if (found && cost < 0) found = false;  // no price for it
    if (found) {
        // A balance equal to the price is enough: 500 points against a price of 500 buys and
        // leaves 0.
        if (Button_Which_Show_Weapon_OneByOne::points(*this) < cost) {
            setActive(EarnPointsPanel.get(), true);
        } else {
            // The key has to be written before the greying call at the end of this method, which
            // reads it back to find bought kinds.
            prefs().setFloat(key(own, k), 1.0f);
            grey(own, k, false);
            const float left = Button_Which_Show_Weapon_OneByOne::points(*this) - cost;
            prefs().setFloat(pref::kPoints, left);
            // The weapon screen's balance under this panel shows the charge too, as after a
            // weapon is bought; it would otherwise show the old balance on the way back.
            if (ScorePoints* score = ScorePoints::Instance.get(); score && score->PointsText)
                score->PointsText->text = ScorePoints::pointsText(left);
            if (PointNeeded) PointNeeded->text = "0";
        }
    }
    // From here on the steps run whether or not something was bought.
    writeTotal();
    // TextReassign() schedules TextReassign2() in turn, so the total is rewritten about 0.2 s and
    // 3.2 s after the press.
    invoke(kTextReassign, kFirstRefresh);
    DeactiveButtonIfTheGunObjectIsPurchased();
}

void WeaponUpdate::grey(K kindX, int k, bool full) {
    GameObject* object = at(this->*kind(kindX).buttons, k, "kind buttons");
    if (!object) return;
    auto* button = object->getComponent<engine::Button>();
    // Both forms of greying stop the button reacting and swap its sprite; the full form also
    // disables the button component and darkens an image. A missing button or image skips just its
    // own step.
    if (button) button->interactable = false;
    if (full) {
        if (button) button->setEnabled(false);
        if (auto* image = object->getComponentInChildren<engine::Image>(true)) {
            image->color.r *= kGreyShade;
            image->color.g *= kGreyShade;
            image->color.b *= kGreyShade;
            image->color.a = 1;
        }
    }
    if (auto* image = object->getComponent<engine::Image>()) image->sprite = BuyButtonImage;
}

void WeaponUpdate::DeactiveButtonIfTheGunObjectIsPurchased() {
    const int k = CounterForWeapon;
    if (k == 0) {
        log().info("CounterForWeapon");
        log().info("Muzzle value : {0}", floatText(keyValue(K::Muzzle, 0)));
        if (keyValue(K::Muzzle, 0) == 1.0f) log().info("INSIDE BUTTON MUZZLE");
    } else if (k >= 3 && k <= 8) {
        log().info("MUZZLE {0}", k);
        if (keyValue(K::Muzzle, k) == 1.0f) log().info("INSIDE BUTTON MUZZLE {0}", k);
    }
    for (K x : {K::Muzzle, K::Clip, K::Grip, K::Sight}) {
        // greying() is asked first, so no key is read for an index outside 0..8. The exact
        // comparison works because UpgradeButton() stores exactly 1.
        const Grey how = greying(x, k);
        if (how != Grey::None && keyValue(x, k) == 1.0f) grey(x, k, how == Grey::Full);
    }
}

void WeaponUpdate::writeTotal() {
    if (TotatPoints)
        TotatPoints->text = floatText(Button_Which_Show_Weapon_OneByOne::points(*this));
}

void WeaponUpdate::TextReassign() {
    log().info("TEXT REASSIGN");
    writeTotal();
    // The second refresh is timed from this call, not from the press.
    invoke(kTextReassign2, kSecondRefresh);
}

void WeaponUpdate::TextReassign2() {
    log().info("TEXT REASSIGN 2");
    // Schedules nothing further, which ends the chain begun by UpgradeButton().
    writeTotal();
}

}  // namespace game
