/*
 * Builds the hidden upgrade panel and hands its objects to the two components that run it.
 * weaponGroups makes one group per row of kUpgradeTable, and drawGun and kindButtons store parts
 * and buttons in WeaponUpdate's arrays by position, normally the weapon's index. statBars gives
 * WeaponInfo its bars and targets; purchase and earnPoints add the price, total, upgrade button
 * and message. The components must exist, and the arrays must be sized, before those pointers are
 * stored. Clicks are wired here as a method on WeaponUpdate or a SetActive call.
 */
#include "content/shell/UpgradeScreen.h"

#include <string>

#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "shell/CanvasPanelHandler.h"
#include "store/StoreNames.h"
#include "store/WeaponInfo.h"
#include "store/WeaponUpdate.h"

namespace content::shell {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using game::WeaponUpdate;
using ui::kBottom;
using ui::kBottomLeft;
using ui::kBottomRight;
using ui::kTop;
using ui::kTopRight;
using ui::UiBuilder;
namespace M = game::method;

constexpr Color kSteel{0.3f, 0.32f, 0.34f, 1};
constexpr Color kDark{0.12f, 0.13f, 0.14f, 1};
constexpr Color kBody{0.42f, 0.4f, 0.3f, 1};
constexpr Color kPart{0.85f, 0.66f, 0.18f, 1};  ///< attachments stand out in the accent
constexpr Vec2 kDrawingAt{-150, 40};            ///< the weapon drawing's centre
constexpr float kBarSeconds = 0.6f;             ///< a stat bar crosses its length

/// One part of a drawing: a rectangle (design units from the drawing's centre).
struct Rect {
    // pos is the centre and size the full extent: {155, 20} with {170, 14} covers x 70 to 240. A
    // body entry of width 0 is unused.
    Vec2 pos, size;
};

/// Where a drawing's parts go: the gun itself, then each kind's standard part and
/// attachment (a standard grip has none).
struct Layout {
    Rect body[4];
    Rect muzzle, muzzleDefault, grip, clip, clipDefault, sight, sightDefault;
};

// Works outward from the main block, which spans x -150 to 70: the stock grows left, the barrel
// right. A Rifle's barrel is 170 long, so tip is 240 and its muzzle attachment covers 240 to 350.
// Pistols have no case here; weaponGroups sends them to pistol().
Layout layout(Drawing d) {
    const float barrel = d == Drawing::Sniper ? 230 : d == Drawing::Smg ? 90 : 170;
    const float stock = d == Drawing::Smg ? 90 : 150;
    const float tip = 70 + barrel;  // the barrel's end
    Layout l{
        .body = {{{-40, 10}, {220, 50}},
                 {{70 + barrel / 2, 20}, {barrel, 14}},
                 {{-150 - stock / 2, 0}, {stock, 40}},
                 {{-90, -40}, {30, 60}}},
        .muzzle = {{tip + 55, 20}, {110, 28}},
        .muzzleDefault = {{tip + 12, 20}, {24, 20}},
        .grip = {{100, -25}, {24, 50}},
        .clip = {{0, -85}, {46, 130}},
        .clipDefault = {{0, -45}, {40, 60}},
        .sight = {{-20, 58}, {150, 30}},
        .sightDefault = {{60, 42}, {14, 18}},
    };
    if (d == Drawing::Lmg) l.clip = {{0, -70}, {100, 100}};             // a drum
    // Both tubes start at x 20, so the attachment looks like a longer version of the same part:
    // the standard one ends at 160, the long one at 220.
    if (d == Drawing::Shotgun) l.clipDefault = {{90, 0}, {140, 16}};    // the tube
    if (d == Drawing::Shotgun) l.clip = {{120, 0}, {200, 18}};          // a long tube
    if (d == Drawing::Sniper) l.sightDefault = {{-20, 50}, {110, 22}};  // a short scope
    return l;
}

// Two rectangles make the body; drawGun skips the zero-sized ones that fill up the array. The clip
// attachment hangs from y -75, the handle's lower edge, down to -125.
Layout pistol() {
    return {
        .body = {{{0, 20}, {150, 36}}, {{-45, -35}, {40, 80}}, {{0, 0}, {0, 0}}, {{0, 0}, {0, 0}}},
        .muzzle = {{120, 20}, {90, 22}},
        .muzzleDefault = {{80, 20}, {12, 14}},
        .grip = {{40, -8}, {40, 14}},
        .clip = {{-45, -100}, {38, 50}},
        .clipDefault = {{-45, -78}, {40, 8}},
        .sight = {{10, 48}, {40, 20}},
        .sightDefault = {{50, 42}, {8, 10}},
    };
}

// Standard parts pass shown as true and attachments as false, so a newly built gun looks
// unmodified.
GameObject& part(UiBuilder& ui, GameObject& parent, const char* name, const Rect& r, Color c,
                 bool shown) {
    GameObject& g = ui.image(name, parent, {.size = r.size, .pos = r.pos}, c).gameObject();
    g.setActive(shown);
    return g;
}

/// Which of a drawn gun's parts go into the screen's arrays.
struct Slots {
    int at;              ///< the position in the arrays
    bool sight = true;   ///< the pair's second pistol leaves position 2's sight to weapon 2
    bool others = true;  ///< weapon 2 leaves position 2's muzzle, grip and clip to the pair
};

/// The parts of one drawn gun, written into position `at` of the screen's arrays; parts that
/// stay out of the arrays are drawn as the gun's own.
void drawGun(UiBuilder& ui, GameObject& gun, const Layout& l, WeaponUpdate& w, Slots slots) {
    // The loop must bind by reference: the colour test compares addresses with l.body[0], and a
    // copy would never match, leaving the whole gun in kDark.
    for (const Rect& r : l.body)
        if (r.size.x > 0) part(ui, gun, "Body", r, &r == &l.body[0] ? kBody : kDark, true);
    const size_t at = size_t(slots.at);
    // A standard part and its attachment share one position in paired arrays, so a single index
    // finds both.
    if (slots.others) {
        w.DeactiveMuzzle[at] = &part(ui, gun, "StandardMuzzle", l.muzzleDefault, kSteel, true);
        w.Muzzle[at] = &part(ui, gun, "Muzzle", l.muzzle, kPart, false);
        w.Grip[at] = &part(ui, gun, "Grip", l.grip, kPart, false);
        w.DeactiveClip[at] = &part(ui, gun, "StandardClip", l.clipDefault, kSteel, true);
        w.Clip[at] = &part(ui, gun, "Clip", l.clip, kPart, false);
    } else {
        // Weapon 2 has no muzzle or clip price, so its standard ones just stay visible. Storing
        // them would overwrite the second pistol's entries at position 2.
        part(ui, gun, "Muzzle", l.muzzleDefault, kSteel, true);
        part(ui, gun, "Magazine", l.clipDefault, kSteel, true);
    }
    // The second pistol is drawn without a sight. If it stored one at position 2, weapon 2 would
    // replace that pointer when its turn came.
    if (!slots.sight) return;
    w.DeactiveSight[at] = &part(ui, gun, "StandardSight", l.sightDefault, kSteel, true);
    w.Sight[at] = &part(ui, gun, "Sight", l.sight, kPart, false);
}

/// The four kind buttons of one weapon, under its drawing's group.
void kindButtons(UiBuilder& ui, GameObject& group, WeaponUpdate& w, int k) {
    struct Button {
        const char* name;
        const char* key;
        const char* method;
        WeaponUpdate::Objects WeaponUpdate::*list;
    };
    const Button buttons[] = {
        {"MuzzleButton", "MUZZLE", M::kMuzzleActive, &WeaponUpdate::MuzzleButton},
        {"GripButton", "GRIP", M::kGripActive, &WeaponUpdate::GripButton},
        {"ClipButton", "CLIP", M::kClipActive, &WeaponUpdate::ClipButton},
        {"SightButton", "SIGHT", M::kSightActive, &WeaponUpdate::SightButton},
    };
    // The row is centred under the drawing: x runs -435, -245, -55, 135, whose middle is -150, the
    // same as kDrawingAt.x. Moving the drawing means changing -435 as well.
    for (size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = buttons[i];
        GameObject& g =
            ui.button(b.name, group,
                      {.anchor = kBottom, .size = {170, 60}, .pos = {-435 + float(i) * 190, 170}},
                      {.key = b.key, .fontSize = 24}, {&w, b.method})
                .gameObject();
        (w.*b.list)[size_t(k)] = &g;
    }
}

void weaponGroups(UiBuilder& ui, GameObject& panel, WeaponUpdate& w) {
    // The arrays get their full length before the loop because drawGun assigns by index and
    // reaches ahead: weapon 1 writes position 2 before weapon 2 is built. DeactiveGrip is not
    // filled, as no standard grip is drawn.
    for (auto* list : {&w.Weapons, &w.Muzzle, &w.Grip, &w.Clip, &w.Sight, &w.DeactiveMuzzle,
                       &w.DeactiveGrip, &w.DeactiveClip, &w.DeactiveSight, &w.MuzzleButton,
                       &w.GripButton, &w.ClipButton, &w.SightButton})
        list->resize(kUpgradeWeapons);
    for (int k = 0; k < kUpgradeWeapons; ++k) {
        const UpgradeWeapon& def = kUpgradeTable[k];
        // Prices are appended, not indexed, so each pass must push one value to each list to keep
        // entry k on weapon k. The table has no grip price, hence the 0.
        w.MuzzlePoints.push_back(def.muzzlePrice);
        w.GripPoints.push_back(0);
        w.ClipPoints.push_back(def.clipPrice);
        w.SightPoints.push_back(def.sightPrice);
        GameObject& group = ui.fill("Weapon" + std::to_string(k), panel);
        ui.label("Name", group, {.anchor = kTop, .size = {600, 50}, .pos = {-150, -150}},
                 {.text = def.name, .fontSize = 30, .color = ui::kAccent});
        GameObject& drawing = ui.box("Drawing", group, {.size = {700, 260}, .pos = kDrawingAt});
        if (def.drawing == Drawing::Pistols) {
            for (int second = 0; second < 2; ++second) {
                GameObject& gun = ui.box(second ? "RightPistol" : "LeftPistol", drawing,
                                         {.size = {300, 220}, .pos = {second ? 170.f : -170.f, 0}});
                // The 1 is the pair's row in kUpgradeTable, and the right pistol borrows position
                // 2. The k != 2 below is the other half of this arrangement, so moving either row
                // means changing both places.
                drawGun(ui, gun, pistol(), w, {.at = 1 + second, .sight = second == 0});
            }
        } else {
            drawGun(ui, drawing, layout(def.drawing), w, {.at = k, .others = k != 2});
        }
        kindButtons(ui, group, w, k);
        w.Weapons[size_t(k)] = &group;
        group.setActive(false);
    }
}

void statBars(UiBuilder& ui, GameObject& panel, game::WeaponInfo& info) {
    const char* keys[] = {"DAMAGE", "FIRE_RATE", "RANGE"};
    // Order matters: keys[i], bars[i] and a row's stats[i] describe the same value. The entries
    // are addresses of the members, so the loop's last assignment fills info itself.
    engine::Ref<engine::Image>* bars[] = {&info.Bar1, &info.Bar2, &info.Bar3};
    for (int i = 0; i < 3; ++i) {
        const float y = -200 - float(i) * 60;
        ui.label(std::string("Stat") + std::to_string(i + 1), panel,
                 {.anchor = kTopRight, .size = {240, 40}, .pos = {-380, y}},
                 {.key = keys[i], .fontSize = 24});
        engine::Image& frame = ui.image(std::string("BarFrame") + std::to_string(i + 1), panel,
                                        {.anchor = kTopRight, .size = {260, 22}, .pos = {-150, y}},
                                        {0.2f, 0.24f, 0.2f, 1});
        engine::Image& bar = ui.image("Bar" + std::to_string(i + 1), frame.gameObject(),
                                      {.size = {252, 14}}, ui::kAccent);
        bar.type = engine::ImageType::Filled;
        bar.fillMethod = engine::FillMethod::Horizontal;
        bar.fillAmount = 0;
        *bars[i] = &bar;
    }
    info.time = kBarSeconds;
    // Targets are fractions of a full bar: weapon 5 gets 0.6, 0.7 and 0.55, so its damage bar ends
    // at 60 percent of its length.
    for (int k = 0; k < kUpgradeWeapons; ++k) {
        const float* s = kUpgradeTable[k].stats;
        info.range(k) = {s[0], s[1], s[2]};
    }
}

/// The price panel, the points total and the upgrade button, right of the drawing.
void purchase(UiBuilder& ui, GameObject& panel, WeaponUpdate& w) {
    GameObject& total =
        ui.image("TotalBox", panel, {.anchor = kTopRight, .size = {260, 56}, .pos = {-150, -50}},
                 {0.05f, 0.06f, 0.05f, 0.85f})
            .gameObject();
    ui.label("PointsLabel", total, {.anchor = ui::kLeft, .size = {110, 50}, .pos = {60, 0}},
             {.key = "POINTS", .fontSize = 22});
    w.TotatPoints =
        &ui.label("TotatPoints", total, {.anchor = ui::kRight, .size = {140, 50}, .pos = {-75, 0}},
                  {.text = "0", .fontSize = 30, .color = ui::kAccent});
    GameObject& price =
        ui.image("PricePanel", panel, {.anchor = kTopRight, .size = {260, 56}, .pos = {-150, -120}},
                 {0.05f, 0.06f, 0.05f, 0.85f})
            .gameObject();
    ui.label("PriceLabel", price, {.anchor = ui::kLeft, .size = {110, 50}, .pos = {60, 0}},
             {.key = "PRICE", .fontSize = 22});
    w.PointNeeded =
        &ui.label("PointNeeded", price, {.anchor = ui::kRight, .size = {140, 50}, .pos = {-75, 0}},
                  {.text = "0", .fontSize = 30, .color = ui::kAccent});
    // WeaponUpdate gets no pointer to this panel, just the PointNeeded label. The panel can be
    // reached as the label's parent, so keep the label directly under it.
    price.setActive(false);
    GameObject& upgrade =
        ui.button("UpgradeButtonObj", panel,
                  {.anchor = kBottomRight, .size = {240, 64}, .pos = {-170, 130}},
                  {.key = "UPGRADE"}, {&w, M::kUpgradeButton}, {0.62f, 0.42f, 0.1f, 1})
            .gameObject();
    upgrade.setActive(false);
    w.UpgradeButtonObj = &upgrade;
}

// The box closes without a handler method: its button calls SetActive(false) on the box.
// WeaponUpdate receives the pointer for opening it.
void earnPoints(UiBuilder& ui, GameObject& panel, WeaponUpdate& w) {
    GameObject& earn = ui.box("EarnPointsPanel", panel, {.size = {660, 260}});
    earn.addComponent<engine::Image>().color = {0.08f, 0.11f, 0.09f, 0.97f};
    ui.label("Message", earn, {.size = {600, 100}, .pos = {0, 40}},
             {.key = "EARN_POINTS", .fontSize = 30});
    engine::Button& ok =
        ui.button("EarnPointsClose", earn, {.anchor = kBottom, .size = {200, 60}, .pos = {0, 50}},
                  {.key = "CLOSE"});
    ok.onClick.add(earn, "SetActive", false);
    earn.setActive(false);
    w.EarnPointsPanel = &earn;
}

}  // namespace

GameObject& buildUpgradePanel(UiBuilder& ui, GameObject& weapons,
                              game::CanvasPanelHandler& panels) {
    GameObject& panel = ui.panel("UpgradePanel", weapons, {0.07f, 0.1f, 0.08f, 1}, false);
    ui.label("Heading", panel, {.anchor = kTop, .size = {800, 80}, .pos = {0, -80}},
             {.key = "UPGRADES", .fontSize = 44});
    // Both components come before the helpers below, which store pointers in them.
    auto& w = panel.addComponent<WeaponUpdate>();
    auto& info = panel.addComponent<game::WeaponInfo>();
    w.weaponInfo = &info;
    weaponGroups(ui, panel, w);
    statBars(ui, panel, info);
    purchase(ui, panel, w);
    engine::Button& back =
        ui.button("UpgradesBack", panel,
                  {.anchor = kBottomLeft, .size = {240, 64}, .pos = {240, 60}}, {.key = "BACK"});
    back.onClick.add(panel, "SetActive", false);
    ui.button(M::kSelectButton, panel,
              {.anchor = kBottomRight, .size = {240, 64}, .pos = {-170, 60}}, {.key = "NEXT"},
              {&w, M::kSelectButton});
    earnPoints(ui, panel, w);
    // Starts hidden; the "Upgrades" button made in buildWeaponScreen switches it on.
    panel.setActive(false);
    panels.weaponUpdate = &w;
    return panel;
}

}  // namespace content::shell
