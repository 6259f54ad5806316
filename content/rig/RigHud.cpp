#include "content/rig/RigHud.h"

#include <string>

#include "combat/CombatNames.h"
#include "combat/InputControl.h"
#include "combat/SensitivityScript.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigNames.h"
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

const Color kBar{0.15f, 0.17f, 0.14f, 0.8f};
const Color kHealth{0.75f, 0.15f, 0.12f, 0.95f};
const Color kWork{0.9f, 0.7f, 0.2f, 0.95f};
const Color kButtonIdle{1, 1, 1, 0.35f};
const Color kButtonHeld{1, 0.55f, 0.2f, 0.8f};
const Color kPanel{0.08f, 0.11f, 0.09f, 0.9f};

/// An element of `size` whose `pivot` sits at `pos` from the parent's point `anchor`.
GameObject& box(Scene& s, std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos,
                Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    GameObject& g = s.create(std::string(name), &parent);
    g.addComponent<RectTransform>().place(anchor, size, pos, pivot);
    return g;
}

Image& image(Scene& s, std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
             Color color, Vec2 pivot = {0.5f, 0.5f}) {
    Image& img = box(s, name, parent, anchor, pos, size, pivot).addComponent<Image>();
    img.color = color;
    return img;
}

GameObject& fullScreen(Scene& s, std::string_view name, GameObject& parent, Color color) {
    GameObject& g = s.create(std::string(name), &parent);
    g.addComponent<RectTransform>().stretch();
    Image& img = g.addComponent<Image>();
    img.color = color;
    img.raycastTarget = false;
    return g;
}

Text& label(Scene& s, std::string_view name, GameObject& parent, std::string text, int size) {
    GameObject& g = s.create(std::string(name), &parent);
    g.addComponent<RectTransform>().stretch();
    Text& t = g.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
}

/// A round touch button that holds the input button `input` while pressed.
void touchButton(Scene& s, GameObject& parent, std::string_view name, std::string_view input,
                 const char* caption, Vec2 pos, float size, const std::shared_ptr<Texture>& dot) {
    Image& img = image(s, name, parent, {1, 0}, pos, {size, size}, Color::white(), {1, 0});
    img.sprite = dot;
    TouchButton& b = img.gameObject().addComponent<TouchButton>();
    b.buttonName = std::string(input);
    b.normalColor = kButtonIdle;
    b.pressedColor = kButtonHeld;
    label(s, "Label", img.gameObject(), caption, 18).color = Color::white();
}

/// A slider bar with a fill that the value stretches.
Slider& bar(Scene& s, std::string_view name, GameObject& parent, Vec2 anchor, Vec2 pos, Vec2 size,
            Color fillColor, float min, float max) {
    Image& back = image(s, name, parent, anchor, pos, size, kBar);
    GameObject& fill = s.create("Fill", &back.gameObject());
    fill.addComponent<RectTransform>().stretch();
    Image& f = fill.addComponent<Image>();
    f.color = fillColor;
    f.raycastTarget = false;
    Slider& sl = back.gameObject().addComponent<Slider>();
    sl.minValue = min;
    sl.maxValue = max;
    sl.fillRect = fill.getComponent<RectTransform>();
    return sl;
}

void buildTouchControls(Scene& s, GameObject& canvas, const std::shared_ptr<Texture>& dot) {
    GameObject& controls = s.create(std::string(kTouchControls), &canvas);
    controls.addComponent<RectTransform>().stretch();

    // The look pad takes the right half of the screen; the buttons lie over it.
    GameObject& look = s.create(std::string(kLookPad), &controls);
    RectTransform& lr = look.addComponent<RectTransform>();
    lr.anchorMin = {0.4f, 0};
    lr.anchorMax = {1, 1};
    lr.sizeDelta = {0, 0};
    look.addComponent<Image>().color = Color::clear();
    look.addComponent<TouchLookPad>().sensitivityKey = game::pref::kAim;

    Image& base =
        image(s, kMoveStick, controls, {0, 0}, {60, 40}, {220, 220}, {1, 1, 1, 0.25f}, {0, 0});
    base.sprite = dot;
    VirtualJoystick& stick = base.gameObject().addComponent<VirtualJoystick>();
    stick.horizontalAxis = "Joystick Move X";  // the player rig's move stick
    stick.verticalAxis = "Joystick Move Y";
    Image& knob =
        image(s, "Knob", base.gameObject(), {0.5f, 0.5f}, {0, 0}, {96, 96}, {1, 1, 1, 0.7f});
    knob.sprite = dot;
    knob.raycastTarget = false;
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
    };
    for (const ButtonDef& b : buttons)
        touchButton(s, controls, b.object, b.input, b.caption, b.pos, b.size, dot);
}

}  // namespace

RigHud buildRigHud(Scene& s) {
    RigHud hud;
    GameObject& canvas = s.create(std::string(kHudCanvas));
    hud.canvas = &canvas;
    canvas.addComponent<Canvas>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    auto dot = dotTexture(128);

    // Under everything: the pain flash (switched on by hits).
    GameObject& pain = fullScreen(s, kPainFade, canvas, {0.8f, 0, 0, 0.4f});
    pain.setActive(false);
    hud.painFade = &pain;

    buildTouchControls(s, canvas, dot);

    Image& cross = image(s, kCrosshair, canvas, {0.5f, 0.5f}, {0, 0}, {44, 44}, Color::white());
    cross.sprite = crosshairTexture();
    cross.raycastTarget = false;
    hud.crosshair = &cross.gameObject();
    Image& marker = image(s, "HitMarker", canvas, {0.5f, 0.5f}, {0, 0}, {40, 40}, Color::white());
    marker.sprite = hitMarkerTexture();
    marker.raycastTarget = false;
    hud.hitmarker = &marker.gameObject();

    auto& bc = canvas.addComponent<game::ButtonController>();
    Slider& health = bar(s, kHealthBar, canvas, {0, 1}, {200, -36}, {320, 22}, kHealth, 0, 200);
    health.interactable = false;
    health.setValueWithoutNotify(100);
    hud.healthBar = &health.gameObject();
    bc.HealthbarObj = &health.gameObject();

    Image& earn = image(s, "EarnHealthButton", canvas, {0, 1}, {410, -36}, {60, 40}, kHealth);
    label(s, "Label", earn.gameObject(), "+50", 18);
    earn.gameObject().setActive(false);
    bc.EarnHealthButtonObj = &earn.gameObject();

    GameObject& pickText = box(s, kPickUpText, canvas, {0.5f, 0.5f}, {0, -120}, {420, 40});
    Text& pt = pickText.addComponent<Text>();
    pt.fontSize = 26;
    pt.alignment = TextAnchor::MiddleCenter;
    pt.raycastTarget = false;
    pickText.setActive(false);
    bc.PickUpText = &pickText;

    Image& work = image(s, "PlantingBombBar", canvas, {0.5f, 0.5f}, {0, -80}, {300, 16}, kWork);
    work.type = ImageType::Filled;
    work.fillMethod = FillMethod::Horizontal;
    work.fillAmount = 0;
    work.raycastTarget = false;
    work.gameObject().setActive(false);
    bc.PlantingBombBar = &work.gameObject();

    // The run/walk button; the player starts running.
    Image& run =
        image(s, kRunButton, canvas, {1, 0}, {-340, 200}, {90, 90}, Color::white(), {1, 0});
    bc.RunTexture = runIcon();
    bc.WalkTexture = walkIcon();
    run.sprite = bc.RunTexture;
    run.gameObject().addComponent<Button>();
    bc.RunButtonObj = &run.gameObject();
    hud.runButton = &run.gameObject();

    // The weapon-pickup panel: 0 pictures of a weapon not yet held, 1 its name, 2 the pickup
    // button, 3 pictures of a weapon already held.
    Image& panel = image(s, kWeaponPickupPanel, canvas, {0.5f, 0}, {0, 140}, {300, 120}, kPanel);
    hud.weaponPickupPanel = &panel.gameObject();
    const Color pictures[4] = {{0.55f, 0.45f, 0.3f, 1},
                               {0.35f, 0.35f, 0.4f, 1},
                               {0.4f, 0.5f, 0.35f, 1},
                               {0.5f, 0.5f, 0.5f, 1}};
    const char* names[4] = {"QK", "AK", "Rifle", "Sig"};
    auto group = [&](const char* name, float y) {
        GameObject& g = box(s, name, panel.gameObject(), {0.5f, 0.5f}, {-80, y}, {120, 60});
        for (int i = 0; i < 4; ++i)
            image(s, names[i], g, {0.5f, 0.5f}, {0, 0}, {120, 60}, pictures[i]).raycastTarget =
                false;
        return &g;
    };
    group("NewWeapon", 10);
    label(s, "WeaponName", panel.gameObject(), "", 24)
        .gameObject()
        .getComponent<RectTransform>()
        ->place({0.5f, 1}, {280, 30}, {0, -20});
    Image& take = image(s, kPickupWeaponButton, panel.gameObject(), {1, 0}, {-10, 10}, {110, 44},
                        kWork, {1, 0});
    label(s, "Label", take.gameObject(), "PICK UP", 18);
    take.gameObject().addComponent<Button>();
    hud.pickupWeaponButton = &take.gameObject();
    group("HeldWeapon", 10)->setActive(false);
    panel.gameObject().setActive(false);

    // The in-level settings: a button opens the panel with the aiming-sensitivity slider.
    Image& gear =
        image(s, kSettingsButton, canvas, {1, 1}, {-20, -20}, {64, 64}, kButtonIdle, {1, 1});
    gear.sprite = dot;
    label(s, "Label", gear.gameObject(), "SET", 16);
    Image& settings = image(s, kSettingsPanel, canvas, {0.5f, 0.5f}, {0, 0}, {520, 260}, kPanel);
    label(s, "Title", settings.gameObject(), "AIM SENSITIVITY", 24)
        .gameObject()
        .getComponent<RectTransform>()
        ->place({0.5f, 1}, {480, 40}, {0, -40});
    Slider& aim =
        bar(s, kAimSlider, settings.gameObject(), {0.5f, 0.5f}, {0, 0}, {420, 30}, kWork, 0.05f, 2);
    aim.setValueWithoutNotify(game::SensitivityScript::kDefaultAim);
    Image& close = image(s, "CloseButton", settings.gameObject(), {0.5f, 0}, {0, 30}, {140, 44},
                         kButtonIdle, {0.5f, 0});
    label(s, "Label", close.gameObject(), "CLOSE", 18);
    close.gameObject().addComponent<Button>().onClick.add(settings.gameObject(), "SetActive",
                                                          false);
    gear.gameObject().addComponent<Button>().onClick.add(settings.gameObject(), "SetActive", true);
    settings.gameObject().setActive(false);
    // On the canvas, so that it wakes with the scene and stores the default "Aim" at once.
    auto& sens = canvas.addComponent<game::SensitivityScript>();
    sens.AimObj = &aim.gameObject();
    aim.onValueChanged.add(sens, game::SensitivityScript::kAim_SensitivityName);

    // Over everything: the level fader (the rig starts it fading in from black).
    GameObject& fade = fullScreen(s, kLevelFade, canvas, Color::black());
    fade.setActive(false);
    hud.levelFade = &fade;
    return hud;
}

}  // namespace content::rig
