/*
 * Builds the weapon shop: two transparent panels, each with a lit 3D stage behind its controls,
 * and the points read-out they share. carousel adds the shop component, then stage, tierMarkers
 * and controls fill its lists and pointers from a gun table. points finds or creates the score
 * component first, because notEnoughPoints later attaches its panel to the same one.
 * buildWeaponScreen links primary to secondary, adds the upgrade panel and registers the two
 * weapon panels with the handler.
 */
#include "content/shell/WeaponScreen.h"

#include <string>

#include "content/shell/UpgradeScreen.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "missions/ScorePoints.h"
#include "shell/CanvasPanelHandler.h"
#include "store/Button_Which_Show_Weapon_OneByOne.h"
#include "store/StoreNames.h"

namespace content::shell {

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using ui::kBottom;
using ui::kBottomLeft;
using ui::kBottomRight;
using ui::kLeft;
using ui::kRight;
using ui::kTopRight;
using ui::UiBuilder;
using Shop = game::Button_Which_Show_Weapon_OneByOne;
namespace M = game::method;

// The shop stage in front of the menu camera (m; the camera looks along +Z from the origin).
constexpr Vec3 kDisplayAt{-1.25f, -0.3f, 3.4f};    ///< the display model, left of centre
constexpr Vec3 kDisplayTurn{10, -65, 0};           ///< degrees: its side towards the player
constexpr float kDisplayScale = 1.5f;              ///< long guns; hand guns twice that
constexpr Vec3 kCharacterAt{1.15f, -1.75f, 3.6f};  ///< the shop character's feet
constexpr float kCharacterYaw = 215;               ///< degrees: facing the camera, turned left
constexpr Vec3 kGripInHand{0, -0.07f, 0.02f};      ///< m in the hand bone's space
constexpr Vec3 kGunInHand{90, 0, 0};  ///< the gun's +Z along the hand's -Y (the fingers)

constexpr engine::Color kTagBack{0.05f, 0.06f, 0.05f, 0.85f};
constexpr engine::Color kBuyColour{0.62f, 0.42f, 0.1f, 1};
constexpr Vec2 kActionSize{240, 64};

// What differs between the two carousels. primary decides the holder's name, the display scale,
// the left-hand grips and the method behind Select; guns merely views a constant table.
struct Panel {
    GameObject& panel;
    std::span<const ShopGun> guns;
    int tiers;
    bool primary;
};

// The light is a child of the stage, so it goes off with its panel and the two shops do not light
// each other.
void stageLight(engine::Scene& s, GameObject& stage) {
    GameObject& sun = s.create("ShopLight", &stage);
    sun.transform().setEulerAngles({40, 25, 0});  // from behind the camera, upper left
    auto& l = sun.addComponent<engine::Light>();
    l.intensity = 1.2f;
    l.color = {1, 0.95f, 0.86f, 1};
}

/// The shop's floor and the back wall behind the character.
void stageSet(engine::Scene& s, GameObject& stage) {
    auto slab = [&](const char* name, Vec3 at, Vec3 size, engine::Color color) {
        GameObject& g = s.create(name, &stage);
        g.transform().setLocalPosition(at);
        g.transform().setLocalScale(size);
        g.addComponent<engine::MeshRenderer>(engine::PrimitiveType::Box).material().color = color;
    };
    // The floor's centre is at y -1.8 and it is 0.1 thick, so its top is at -1.75, the height of
    // kCharacterAt's feet. Change them together.
    slab("Floor", {0, -1.8f, 5}, {12, 0.1f, 8}, {0.16f, 0.18f, 0.15f, 1});
    slab("BackWall", {0, 0.5f, 7.5f}, {14, 5, 0.2f}, {0.11f, 0.14f, 0.12f, 1});
    slab("Pedestal", kDisplayAt + Vec3{0, -0.9f, 0.1f}, {0.55f, 1.0f, 0.55f},
         {0.24f, 0.26f, 0.24f, 1});
}

/// The 3D part of a panel: display models, and the character holding in-hand copies with
/// their grip targets. It lies under the panel, so it shows and hides with it.
void stage(UiBuilder& ui, Shop& shop, const Panel& p) {
    engine::Scene& s = ui.scene();
    GameObject& stage = s.create("ShopStage", &p.panel);
    stageLight(s, stage);
    stageSet(s, stage);
    GameObject& display = s.create("Display", &stage);
    display.transform().setLocalPosition(kDisplayAt);
    display.transform().setLocalEulerAngles(kDisplayTurn);
    // 1.5 for primary guns, 3 for secondary ones. It is set on the parent, so it enlarges the
    // display models but not the copies in the hand.
    const float scale = p.primary ? kDisplayScale : 2 * kDisplayScale;
    display.transform().setLocalScale({scale, scale, scale});

    GameObject& character = shopCharacter(s, stage, p.primary);
    character.transform().setLocalPosition(kCharacterAt);
    character.transform().setLocalEulerAngles({0, kCharacterYaw, 0});
    GameObject& hand = rightHand(character);
    shop.PlayerWeaponHolder = &character;
    // The lists grow in step, so one carousel index finds the display model, the held copy and the
    // grip of the same gun. Two models are needed because they hang under different parents. Both
    // start hidden.
    for (const ShopGun& gun : p.guns) {
        GameObject& shown = gunModel(s, display, gun);
        shown.setActive(false);
        shop.Weapon.emplace_back(&shown);
        GameObject& held = gunModel(s, hand, gun);
        held.transform().setLocalPosition(kGripInHand);
        held.transform().setLocalEulerAngles(kGunInHand);
        held.setActive(false);
        shop.WeaponInHand.emplace_back(&held);
        // Secondary guns get no left-hand target, so their WeaponIk stays empty. For primary guns
        // the target is a child of the held copy and follows it.
        if (!p.primary) continue;
        GameObject& grip = s.create("LeftGrip", &held);
        grip.transform().setLocalPosition(foreGrip(gun.kind));
        shop.WeaponIk.emplace_back(&grip);
    }
}

/// The tier markers: one per unlock group, in a row under the stage.
void tierMarkers(UiBuilder& ui, Shop& shop, const Panel& p) {
    constexpr float kGap = 56;
    for (int i = 0; i < p.tiers; ++i) {
        // Centres the row on x 0. Four tiers give -84, -28, 28, 84; seven run from -168 to 168.
        // The division is in float because an integer 3 / 2 would shift the four-tier row.
        const float x = (float(i) - float(p.tiers - 1) / 2) * kGap;
        engine::Image& marker =
            ui.image("Tier" + std::to_string(i + 1), p.panel,
                     {.anchor = kBottom, .size = {44, 10}, .pos = {x, 140}}, {1, 1, 1, 1});
        shop.ButtonWeaponObj.emplace_back(&marker.gameObject());
    }
}

void controls(UiBuilder& ui, Shop& shop, const Panel& p) {
    ui.button(M::kPreviousButton, p.panel, {.anchor = kLeft, .size = {96, 96}, .pos = {90, 0}},
              {.text = "<", .fontSize = 48}, {&shop, M::kPreviousButton});
    ui.button(M::kNextButton, p.panel, {.anchor = kRight, .size = {96, 96}, .pos = {-90, 0}},
              {.text = ">", .fontSize = 48}, {&shop, M::kNextButton});
    // Buy and Select occupy the same spot, so one of them should be visible at a time; Select is
    // the one shown at first.
    const ui::Place action{.anchor = kBottomRight, .size = kActionSize, .pos = {-170, 60}};
    GameObject& buy = ui.button("BuyButtonObj", p.panel, action, {.text = "BUY"},
                                {&shop, M::kBuyButton}, kBuyColour)
                          .gameObject();
    buy.setActive(false);
    shop.BuyButtonObj = &buy;
    // On the primary panel Select moves on to the secondary panel; on the secondary panel it
    // confirms through SelectButton.
    const char* select = p.primary ? M::kSecondaryWeaponActive : M::kSelectButton;
    shop.SelectButtonObj =
        &ui.button("SelectButtonObj", p.panel, action, {.text = "SELECT"}, {&shop, select})
             .gameObject();
    GameObject& tag = ui.image("PriceTag", p.panel,
                               {.anchor = kBottom, .size = {320, 56}, .pos = {0, 190}}, kTagBack)
                          .gameObject();
    shop.LockText = &ui.label("LockText", tag, {.text = " ", .fontSize = 30, .color = ui::kAccent})
                         .gameObject();
    // The shop holds the label and not the tag, which is reached as the label's parent. Keep
    // LockText directly under it.
    tag.setActive(false);
}

// The holder must be a direct child of the panel, since the shop hides its panel through its own
// parent. The component is added first because the three helpers write into it.
Shop& carousel(UiBuilder& ui, const Panel& p) {
    GameObject& holder = ui.fill(p.primary ? "PrimaryCarousel" : "SecondaryCarousel", p.panel);
    auto& shop = holder.addComponent<Shop>();
    stage(ui, shop, p);
    tierMarkers(ui, shop, p);
    controls(ui, shop, p);
    return shop;
}

/// The points read-out (top right) and the earn offer, on the menu's score singleton when an
/// enclosing panel holds one (one a scene), else on the read-out's box.
game::ScorePoints& points(UiBuilder& ui, GameObject& weapons) {
    GameObject& box =
        ui.image("PointsBox", weapons, {.anchor = kTopRight, .size = {260, 56}, .pos = {-150, -50}},
                 kTagBack)
            .gameObject();
    // Searches from weapons up through its parents and takes the nearest score component. Adding
    // one regardless would leave two in the menu scene; the box gets its own when the search
    // reaches the top without a match.
    game::ScorePoints* menu = nullptr;
    for (GameObject* g = &weapons; g && !menu; g = g->parent())
        menu = g->getComponent<game::ScorePoints>();
    auto& score = menu ? *menu : box.addComponent<game::ScorePoints>();
    ui.label("PointsLabel", box, {.anchor = kLeft, .size = {110, 50}, .pos = {60, 0}},
             {.text = "POINTS", .fontSize = 22});
    score.PointsText =
        &ui.label("PointsText", box, {.anchor = kRight, .size = {140, 50}, .pos = {-75, 0}},
                  {.text = "0", .fontSize = 30, .color = ui::kAccent});
    GameObject& earn =
        ui.label("EarnPointsObj", weapons, {.anchor = kBottom, .size = {600, 40}, .pos = {0, 250}},
                 {.text = "EARN POINTS IN MISSIONS", .fontSize = 24, .color = ui::kAccent})
            .gameObject();
    earn.setActive(false);
    score.EarnPointsObj = &earn;
    return score;
}

// score must be the component that points returned, so that the read-out and this panel belong to
// the same object.
void notEnoughPoints(UiBuilder& ui, GameObject& weapons, game::ScorePoints& score) {
    GameObject& panel = ui.box("ScorePanel", weapons, {.size = {620, 260}});
    panel.addComponent<engine::Image>().color = {0.08f, 0.11f, 0.09f, 0.97f};
    ui.label("Message", panel, {.size = {560, 80}, .pos = {0, 45}},
             {.text = "NOT ENOUGH POINTS", .fontSize = 36});
    engine::Button& ok =
        ui.button("ScorePanelClose", panel, {.anchor = kBottom, .size = {200, 60}, .pos = {0, 55}},
                  {.text = "OK"});
    ok.onClick.add(panel, "SetActive", false);
    panel.setActive(false);
    score.ScorePanel = &panel;
}

}  // namespace

void buildWeaponScreen(UiBuilder& ui, GameObject& weapons, game::CanvasPanelHandler& panels) {
    if (auto* back = weapons.getComponent<engine::Image>())
        back->color = engine::Color::clear();  // the shop stage shows through
    GameObject& primary = ui.panel("PrimaryWeapon", weapons, {0, 0, 0, 0}, false);
    GameObject& secondary = ui.panel("SecondaryWeapon", weapons, {0, 0, 0, 0}, false);
    game::ScorePoints& score = points(ui, weapons);
    Shop& first = carousel(ui, {primary, kPrimaryGuns, Shop::kPrimaryTiers, true});
    // Set on the primary shop alone, whose Select needs to know which panel to open next.
    first.SecondaryWeapon = &secondary;
    carousel(ui, {secondary, kSecondaryGuns, Shop::kSecondaryTiers, false});
    // The secondary panel's way back covers the screen's own, at the same place.
    ui.button("BackPrimaryWeapon", secondary,
              {.anchor = kBottom, .size = kActionSize, .pos = {-400, 60}}, {.key = "BACK"},
              {&panels, "BackPrimaryWeapon"});
    // Built before the button that opens it, because the click listener needs the finished object.
    // It is a child of weapons, so opening it leaves the secondary panel active beneath.
    GameObject& upgrades = buildUpgradePanel(ui, weapons, panels);
    engine::Button& open = ui.button(
        "Upgrades", secondary, {.anchor = kBottomRight, .size = kActionSize, .pos = {-430, 60}},
        {.key = "UPGRADES"});
    open.onClick.add(upgrades, "SetActive", true);
    notEnoughPoints(ui, weapons, score);
    // Primary stays active, so it is the panel seen first when weapons is shown.
    secondary.setActive(false);
    panels.PrimaryWeapon = &primary;
    panels.SecondaryWeapon = &secondary;
}

}  // namespace content::shell
