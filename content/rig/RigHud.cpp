#include "content/rig/RigHud.h"

#include <string>

#include "combat/AmmoText.h"
#include "combat/CombatNames.h"
#include "combat/InputControl.h"
#include "combat/PainDirectionIndicator.h"
#include "combat/SensitivityScript.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigFeel.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigWeapons.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "missions/ButtonController.h"

namespace content::rig {

namespace {

using namespace engine;
using ui::kBottom;
using ui::kBottomLeft;
using ui::kBottomRight;
using ui::kCentre;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;
using ui::UiBuilder;

const Color kBar{0.15f, 0.17f, 0.14f, 0.8f};
const Color kHealth{0.75f, 0.15f, 0.12f, 0.95f};
const Color kWork{0.9f, 0.7f, 0.2f, 0.95f};
const Color kButtonIdle{1, 1, 1, 0.35f};
const Color kButtonHeld{1, 0.55f, 0.2f, 0.8f};
const Color kPanel{0.08f, 0.11f, 0.09f, 0.9f};
constexpr float kSettingClipLength = 0.15f;  ///< s the settings panel takes to open or close
constexpr const char* kSlowTimeUses = "3";   ///< slow-time uses a mission starts with

/// The HUD's captions: white, small, not localised.
ui::Caption caption(std::string_view text, int size = 18) {
    return {.text = text, .fontSize = size, .color = Color::white()};
}

/// A full-screen flash that lets touches through.
GameObject& fullScreen(UiBuilder& ui, std::string_view name, GameObject& parent, Color color) {
    GameObject& g = ui.panel(std::string(name), parent, color, false);
    g.getComponent<Image>()->raycastTarget = false;
    return g;
}

/// An image that only shows: touches pass through it.
Image& picture(UiBuilder& ui, std::string_view name, GameObject& parent, const ui::Place& place,
               Color color, std::shared_ptr<Texture> sprite = nullptr) {
    Image& img = ui.image(std::string(name), parent, place, color);
    if (sprite) img.sprite = std::move(sprite);
    img.raycastTarget = false;
    return img;
}

/// A round touch button that holds the input button `input` while pressed.
void touchButton(UiBuilder& ui, GameObject& parent, std::string_view name, std::string_view input,
                 const char* text, Vec2 pos, float size, const std::shared_ptr<Texture>& dot) {
    Image& img =
        ui.image(std::string(name), parent,
                 {.anchor = kBottomRight, .size = {size, size}, .pos = pos, .pivot = kBottomRight},
                 Color::white());
    img.sprite = dot;
    TouchButton& b = img.gameObject().addComponent<TouchButton>();
    b.buttonName = std::string(input);
    b.normalColor = kButtonIdle;
    b.pressedColor = kButtonHeld;
    ui.label("Label", img.gameObject(), caption(text));
}

/// A read-only bar of the HUD: a slider whose fill the value stretches.
Slider& bar(UiBuilder& ui, std::string_view name, GameObject& parent, const ui::Place& place,
            Color fill, float min, float max) {
    return ui.slider(std::string(name), parent, place,
                     {.min = min, .max = max, .back = kBar, .fill = fill});
}

void buildTouchControls(UiBuilder& ui, GameObject& canvas, RigHud& hud,
                        const std::shared_ptr<Texture>& dot) {
    GameObject& controls = ui.fill(std::string(kTouchControls), canvas);
    hud.touchControls = &controls;

    // The look pad takes the right half of the screen; the buttons lie over it.
    GameObject& look = ui.fill(std::string(kLookPad), controls);
    look.getComponent<RectTransform>()->anchorMin = {0.4f, 0};
    look.addComponent<Image>().color = Color::clear();
    look.addComponent<TouchLookPad>().sensitivityKey = game::pref::kAim;

    Image& base =
        ui.image(std::string(kMoveStick), controls,
                 {.anchor = kBottomLeft, .size = {220, 220}, .pos = {60, 40}, .pivot = kBottomLeft},
                 {1, 1, 1, 0.25f});
    base.sprite = dot;
    VirtualJoystick& stick = base.gameObject().addComponent<VirtualJoystick>();
    stick.horizontalAxis = "Joystick Move X";  // the player rig's move stick
    stick.verticalAxis = "Joystick Move Y";
    Image& knob = picture(ui, "Knob", base.gameObject(), {.size = {96, 96}}, {1, 1, 1, 0.7f}, dot);
    stick.handle = knob.gameObject().getComponent<RectTransform>();

    struct ButtonDef {
        const char* object;
        const char* input;
        const char* caption;
        Vec2 pos;  ///< from the bottom-right corner
        float size;
    } const buttons[] = {
        {"FireButton", "Fire", "FIRE", {-50, 60}, 140},
        {"ZoomButton", "Zoom", "AIM", {-220, 50}, 96},
        {"JumpButton", "Jump", "JUMP", {-60, 230}, 100},
        {"ProneButton", "Prone", "PRONE", {-200, 170}, 90},
        {"UseButton", "Use", "USE", {-330, 60}, 80},
        {"ReloadButton", "Reload", "R", {-180, 300}, 70},
        // Used now and then: above the thumb's reach, or beyond the use button.
        {"FireModeButton", "Fire Mode", "MODE", {-280, 310}, 64},
        {"MeleeButton", "Melee Attack", "MELEE", {-450, 60}, 80},
        {"NextWeaponButton", "Select Next Weapon", "NEXT", {-40, 420}, 72},
        {"PreviousWeaponButton", "Select Previous Weapon", "PREV", {-130, 440}, 72},
        {"FlashlightButton", "Toggle Flashlight", "LIGHT", {-230, 450}, 64},
        {"DeadZoneButton", "Toggle Deadzone Aiming", "DZ", {-320, 420}, 64},
        // The inventory's: above the move stick, at the left edge, off the view's middle.
        {"DropButton", "Drop Weapon", "DROP", {-1190, 310}, 64},
        {"ThrowGrenadeButton", "Throw Grenade", "THROW", {-1100, 350}, 72},
        {"GrenadeSelectButton", "Select Next Grenade", "GREN", {-1190, 395}, 60},
    };
    for (const ButtonDef& b : buttons)
        touchButton(ui, controls, b.object, b.input, b.caption, b.pos, b.size, dot);
}

/// The sights in the middle: the crosshair and the hit marker over it.
void buildSights(UiBuilder& ui, GameObject& canvas, RigHud& hud) {
    hud.crosshair =
        &picture(ui, kCrosshair, canvas, {.size = {44, 44}}, Color::white(), crosshairTexture())
             .gameObject();
    hud.hitmarker =
        &picture(ui, "HitMarker", canvas, {.size = {40, 40}}, Color::white(), hitMarkerTexture())
             .gameObject();
}

/// Health, the earn-health offer, the pickup text and the work bar the ButtonController shows.
void buildStatus(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc, RigHud& hud) {
    Slider& health =
        bar(ui, kHealthBar, canvas, {.anchor = kTopLeft, .size = {320, 22}, .pos = {200, -36}},
            kHealth, 0, 200);
    health.interactable = false;
    health.setValueWithoutNotify(100);
    hud.healthBar = &health.gameObject();
    bc.HealthbarObj = &health.gameObject();

    Button& earn = ui.button(std::string(kEarnHealthButtonObj), canvas,
                             {.anchor = kTopLeft, .size = {60, 40}, .pos = {410, -36}},
                             caption("+50"), {}, kHealth);
    earn.onClick.add(bc, game::ButtonController::kGainHealthButtonName);
    earn.gameObject().setActive(false);
    bc.EarnHealthButtonObj = &earn.gameObject();

    GameObject& pickText =
        ui.box(std::string(kPickUpText), canvas, {.size = {420, 40}, .pos = {0, -120}});
    Text& pt = pickText.addComponent<Text>();
    pt.fontSize = 26;
    pt.alignment = TextAnchor::MiddleCenter;
    pt.raycastTarget = false;
    pickText.setActive(false);
    bc.PickUpText = &pickText;

    Image& work =
        picture(ui, "PlantingBombBar", canvas, {.size = {300, 16}, .pos = {0, -80}}, kWork);
    work.type = ImageType::Filled;
    work.fillMethod = FillMethod::Horizontal;
    work.fillAmount = 0;
    work.gameObject().setActive(false);
    bc.PlantingBombBar = &work.gameObject();
}

/// A read-only text of the HUD.
Text& readout(UiBuilder& ui, std::string_view name, GameObject& parent, const ui::Place& place,
              int size, TextAnchor align, Color color = Color::white()) {
    Text& t =
        ui.label(std::string(name), parent, place, {.text = "", .fontSize = size, .color = color});
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

/// The ammunition read-outs the weapons write, top right beside the settings button: the
/// clip and reserve counts over the clip-plus-reserve bar, the rig's ammunition text on its
/// shadow, and the grenades left under the health bar.
void buildAmmo(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc, RigHud& hud) {
    bc.CurrentBullets = &readout(ui, kCurrentBullets, canvas,
                                 {.anchor = kTopRight, .size = {110, 48}, .pos = {-200, -44}}, 40,
                                 TextAnchor::MiddleRight)
                             .gameObject();
    bc.RemainingBullets = &readout(ui, kRemainingBullets, canvas,
                                   {.anchor = kTopRight, .size = {80, 32}, .pos = {-92, -50}}, 24,
                                   TextAnchor::MiddleLeft, {0.85f, 0.85f, 0.8f, 1})
                               .gameObject();
    Slider& ammo = bar(ui, kAmmoObj, canvas,
                       {.anchor = kTopRight, .size = {190, 10}, .pos = {-195, -80}}, kWork, 0, 1);
    ammo.interactable = false;
    bc.AmmoObj = &ammo.gameObject();
    const ui::Place text{.anchor = kTopRight, .size = {280, 30}, .pos = {-200, -108}};
    ui::Place shadow = text;
    shadow.pos = shadow.pos + Vec2{2, -2};
    hud.ammoUiShadow = &readout(ui, kAmmoUiObjShadow, canvas, shadow, 22, TextAnchor::MiddleRight,
                                {0, 0, 0, 0.75f})
                            .gameObject();
    hud.ammoUi = &readout(ui, kAmmoUiObj, canvas, text, 22, TextAnchor::MiddleRight).gameObject();
    for (GameObject* g : {hud.ammoUiShadow, hud.ammoUi})
        g->addComponent<game::AmmoText>();
    readout(ui, "GrenadesLabel", canvas, {.anchor = kTopLeft, .size = {120, 26}, .pos = {100, -70}},
            16, TextAnchor::MiddleLeft, {0.85f, 0.85f, 0.8f, 1})
        .text = "GRENADES";
    Text& grenades =
        readout(ui, kGernadeText, canvas, {.anchor = kTopLeft, .size = {60, 26}, .pos = {190, -70}},
                20, TextAnchor::MiddleLeft);
    // The grenade weapon writes it at each throw; until then it shows the start's count.
    if (const WeaponDef* g = findWeapon(game::weapon::kFragGrenade))
        grenades.text = std::to_string(g->ammo);
    bc.GernadeText = &grenades.gameObject();
}

/// The run/walk button. It shows the mode a press chooses: the walk picture, since the player
/// starts running.
void buildRunButton(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc, RigHud& hud) {
    Image& run = ui.image(
        std::string(kRunButton), canvas,
        {.anchor = kBottomRight, .size = {90, 90}, .pos = {-340, 200}, .pivot = kBottomRight},
        Color::white());
    bc.RunTexture = runIcon();
    bc.WalkTexture = walkIcon();
    run.sprite = bc.WalkTexture;
    run.gameObject().addComponent<Button>();
    bc.RunButtonObj = &run.gameObject();
    hud.runButton = &run.gameObject();
}

/// The weapon-pickup panel: 0 pictures of a weapon not yet held, 1 its name, 2 the pickup
/// button, 3 pictures of a weapon already held.
void buildWeaponPickup(UiBuilder& ui, GameObject& canvas, RigHud& hud) {
    GameObject& panel = ui.image(std::string(kWeaponPickupPanel), canvas,
                                 {.anchor = kBottom, .size = {300, 120}, .pos = {0, 140}}, kPanel)
                            .gameObject();
    hud.weaponPickupPanel = &panel;
    struct Picture {
        const char* name;
        Color color;
    } const pictures[] = {
        {"QK", {0.55f, 0.45f, 0.3f, 1}},
        {"AK", {0.35f, 0.35f, 0.4f, 1}},
        {"Rifle", {0.4f, 0.5f, 0.35f, 1}},
        {"Sig", {0.5f, 0.5f, 0.5f, 1}},
    };
    constexpr Vec2 size{120, 60};
    auto group = [&](const char* name) -> GameObject& {
        GameObject& g = ui.box(name, panel, {.size = size, .pos = {-80, 10}});
        for (const Picture& p : pictures)
            picture(ui, p.name, g, {.size = size}, p.color);
        return g;
    };
    group("NewWeapon");
    ui.label("WeaponName", panel, {.anchor = kTop, .size = {280, 30}, .pos = {0, -20}},
             caption("", 24));
    hud.pickupWeaponButton =
        &ui.button(
               std::string(kPickupWeaponButton), panel,
               {.anchor = kBottomRight, .size = {110, 44}, .pos = {-10, 10}, .pivot = kBottomRight},
               caption("PICK UP"), {}, kWork)
             .gameObject();
    group("HeldWeapon").setActive(false);
    panel.setActive(false);
}

/// The HUD grenade button: the inventory throws a grenade from slot 0 and disables it meanwhile.
void buildGrenadeButton(UiBuilder& ui, GameObject& canvas, RigHud& hud) {
    hud.grenadeButton = &ui.button(std::string(kGernadeButton), canvas,
                                   {.anchor = kBottomRight, .size = {84, 84}, .pos = {-330, 190}},
                                   caption("GRENADE", 14), {}, kButtonIdle)
                             .gameObject();
}

/// The settings panel's clips: it grows from nothing to full size, or shrinks back, and at
/// size 0 it takes no touches.
std::shared_ptr<const AnimationClip> settingClip(std::string_view name, float from, float to) {
    auto c = std::make_shared<AnimationClip>(std::string(name), kSettingClipLength, WrapMode::Once);
    for (const char* axis : {"localScale.x", "localScale.y"})
        c->addCurve("", axis, Curve::linear(0, from, kSettingClipLength, to));
    return c;
}

/// The in-level settings: the settings button, and the close button on the panel, open and
/// close the panel with the aiming-sensitivity slider through the ButtonController.
void buildSettings(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc,
                   const std::shared_ptr<Texture>& dot) {
    Button& gear =
        ui.button(std::string(kSettingsButton), canvas,
                  {.anchor = kTopRight, .size = {64, 64}, .pos = {-20, -20}, .pivot = kTopRight},
                  caption("SET", 16), {}, kButtonIdle);
    bc.DefaultTexture = dot;
    bc.ClickTexture = crosshairTexture();
    gear.gameObject().getComponent<Image>()->sprite = bc.DefaultTexture;
    bc.SettingSliderButton = &gear.gameObject();
    GameObject& settings =
        ui.image(std::string(kSettingsPanel), canvas, {.size = {520, 260}}, kPanel).gameObject();
    settings.transform().setLocalScale({0, 0, 1});
    auto& clips = settings.addComponent<Animation>();
    clips.playAutomatically = false;
    clips.addClip(settingClip(game::ButtonController::kSettingOn, 0, 1));
    clips.addClip(settingClip(game::ButtonController::kSettingOf, 1, 0));
    bc.SettingPanel = &settings;
    ui.label("Title", settings, {.anchor = kTop, .size = {480, 40}, .pos = {0, -40}},
             caption("AIM SENSITIVITY", 24));
    Slider& aim = bar(ui, kAimSlider, settings, {.size = {420, 30}}, kWork, kAimMin, kAimMax);
    aim.setValueWithoutNotify(game::SensitivityScript::kDefaultAim);
    Button& close =
        ui.button("CloseButton", settings,
                  {.anchor = kBottom, .size = {140, 44}, .pos = {0, 30}, .pivot = kBottom},
                  caption("CLOSE"), {}, kButtonIdle);
    for (Button* b : {&gear, &close})
        b->onClick.add(bc, game::ButtonController::kSettingSliderName);
    // On the canvas, so that it wakes with the scene and stores the default "Aim" at once.
    auto& sens = canvas.addComponent<game::SensitivityScript>();
    sens.AimObj = &aim.gameObject();
    aim.onValueChanged.add(sens, game::SensitivityScript::kAim_SensitivityName);
}

/// A HUD button in the row under the health bar, clear of the grenade buttons and the move
/// stick, that calls the ButtonController's `handler`; `slot` counts from the left edge.
GameObject& leftButton(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc,
                       std::string_view name, const char* text, int slot, const char* handler,
                       bool shown) {
    const float x = 30 + 130 * float(slot);
    Button& b =
        ui.button(std::string(name), canvas,
                  {.anchor = kTopLeft, .size = {120, 48}, .pos = {x, -110}, .pivot = kTopLeft},
                  caption(text, 16), {}, kButtonIdle);
    b.onClick.add(bc, handler);
    b.gameObject().setActive(shown);
    return b.gameObject();
}

/// The mission buttons: bomb blast, the earn offers, the slow-time counter, and the time
/// bomb's read-out (its panel hidden until a time bomb shows it).
void buildMissionButtons(UiBuilder& ui, GameObject& canvas, game::ButtonController& bc,
                         RigHud& hud) {
    using C = game::ButtonController;
    bc.BombBlastButtonObj = hud.bombBlastButton =
        &leftButton(ui, canvas, bc, kBombBlastButtonObj, "BLAST", 0, C::kBlastBombName, true);
    bc.EarnBarButtonObj =
        &leftButton(ui, canvas, bc, kEarnBarButtonObj, "+BAR", 1, C::kEarnBarFuncName, false);
    bc.EarnTimeButtonObj =
        &leftButton(ui, canvas, bc, kEarnTimeButtonObj, "+TIME", 2, C::kEarnTimeButtonName, false);

    GameObject& slow = leftButton(ui, canvas, bc, kTimeButtonObj, "", 3, C::kTimeButtonName, true);
    // The button's own label is replaced by the counter: child 0 the uses left, child 1 the
    // picture the slow-time fill shows on.
    if (slow.childCount() > 0) slow.child(0)->getComponent<Text>()->text = kSlowTimeUses;
    Image& fill =
        picture(ui, "Fill", slow, {.anchor = kBottom, .size = {120, 6}, .pivot = kBottom}, kWork);
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Horizontal;
    fill.fillAmount = 0;
    bc.TimeButtonObj = hud.timeButton = &slow;

    GameObject& bombPanel = ui.image(std::string(kBombTimePanel), canvas,
                                     {.anchor = kTop, .size = {160, 50}, .pos = {0, -150}}, kPanel)
                                .gameObject();
    Text& left = readout(ui, kBombRemainingTime, bombPanel, {.size = {160, 50}}, 30,
                         TextAnchor::MiddleCenter, kHealth);
    bc.BombRemainingTime = &left.gameObject();
    bombPanel.setActive(false);
}

/// The mission read-outs: points, the rising popup, soldiers left, the pain arrow and the
/// head-shot splash (all hidden or blank until a scene's mission components write them).
void buildMissionReadouts(UiBuilder& ui, GameObject& canvas, RigHud& hud) {
    auto text = [&](std::string_view name, const ui::Place& place, int size) -> GameObject& {
        GameObject& g = ui.box(std::string(name), canvas, place);
        Text& t = g.addComponent<Text>();
        t.fontSize = size;
        t.alignment = TextAnchor::MiddleCenter;
        t.raycastTarget = false;
        return g;
    };
    // Right of the health bar, clear of the ammunition read-outs and a mission's own timer.
    hud.pointsText =
        &text(kPointsText,
              {.anchor = kTopLeft, .size = {160, 40}, .pos = {380, -16}, .pivot = kTopLeft}, 26);
    hud.enemyLeft =
        &text(kEnemyLeft,
              {.anchor = kTopLeft, .size = {160, 34}, .pos = {380, -56}, .pivot = kTopLeft}, 22);
    hud.pointsPopup = &text(kPointsPopup, {.size = {120, 40}}, 28);
    hud.pointsPopup->setActive(false);

    hud.painArrow = &picture(ui, kPainArrow, canvas, {.size = {60, 120}, .pos = {0, 0}},
                             {0.9f, 0.1f, 0.1f, 0.8f}, runIcon())
                         .gameObject();
    hud.painArrow->setActive(false);
    auto& pain = canvas.addComponent<game::PainDirectionIndicator>();
    pain.arrow = hud.painArrow;

    hud.headShotSplash = &ui.box(std::string(kHeadShotSplash), canvas, {.size = {400, 80}});
    ui.label("Label", *hud.headShotSplash, caption("HEAD SHOT", 40));
    hud.headShotSplash->setActive(false);
}

}  // namespace

RigHud buildRigHud(Scene& s) {
    RigHud hud;
    UiBuilder ui(s);
    GameObject& canvas = s.create(std::string(kHudCanvas));
    hud.canvas = &canvas;
    canvas.addComponent<Canvas>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    auto dot = dotTexture(128);

    // Under everything: the pain flash (switched on by hits).
    hud.painFade = &fullScreen(ui, kPainFade, canvas, {0.8f, 0, 0, 0.4f});
    hud.painFade->setActive(false);

    buildTouchControls(ui, canvas, hud, dot);
    buildSights(ui, canvas, hud);
    auto& bc = canvas.addComponent<game::ButtonController>();
    buildStatus(ui, canvas, bc, hud);
    buildAmmo(ui, canvas, bc, hud);
    buildRunButton(ui, canvas, bc, hud);
    buildWeaponPickup(ui, canvas, hud);
    buildGrenadeButton(ui, canvas, hud);
    buildSettings(ui, canvas, bc, dot);
    buildMissionButtons(ui, canvas, bc, hud);
    buildMissionReadouts(ui, canvas, hud);

    // Over everything: the level fader (the rig starts it fading in from black).
    hud.levelFade = &fullScreen(ui, kLevelFade, canvas, Color::black());
    hud.levelFade->setActive(false);
    return hud;
}

}  // namespace content::rig
