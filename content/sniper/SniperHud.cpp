/*
 * Builds the sniper's HUD in two stages. The first creates the canvas with its pain overlay, touch
 * controls, readouts and zoom slider, and returns pointers to the parts that other code drives.
 * The second needs that result and a gun set: it connects the slider to the guns and adds the
 * buttons that call the set. Creation order matters, since later siblings lie over earlier ones.
 */
#include "content/sniper/SniperHud.h"

#include <string>

#include "combat/CombatNames.h"
#include "combat/FPSInputController.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "combat/PainFade.h"
#include "combat/SensitivityScript.h"
#include "content/rig/RigAssets.h"
#include "content/sniper/SniperRig.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"

namespace content::sniper {

namespace {

using namespace engine;
using ui::UiBuilder;

const Color kButtonIdle{1, 1, 1, 0.35f};
const Color kButtonHeld{1, 0.55f, 0.2f, 0.8f};
const Color kBarBack{0.15f, 0.17f, 0.14f, 0.8f};
const Color kHealth{0.75f, 0.15f, 0.12f, 1};

/// A round touch button holding the input button `input`, from the bottom-right corner.
void touchButton(UiBuilder& ui, GameObject& parent, std::string_view name, std::string_view input,
                 const char* text, Vec2 pos, float size) {
    // Anchor and pivot share the bottom-right corner, so `pos` is the offset of the button's own
    // corner from the parent's, with negative x going left.
    Image& img = ui.image(
        std::string(name), parent,
        {.anchor = ui::kBottomRight, .size = {size, size}, .pos = pos, .pivot = ui::kBottomRight},
        Color::white());
    img.sprite = rig::dotTexture(64);
    auto& b = img.gameObject().addComponent<TouchButton>();
    b.buttonName = std::string(input);
    b.normalColor = kButtonIdle;
    b.pressedColor = kButtonHeld;
    ui.label("Label", img.gameObject(), {.text = text, .fontSize = 22});
}

void controls(UiBuilder& ui, SniperHud& hud) {
    GameObject& controls = ui.fill("TouchControls", *hud.canvas);
    hud.controls = &controls;
    // The look pad takes the right part of the screen; the buttons lie over it.
    GameObject& look = ui.fill("LookPad", controls);
    // Moving only the left anchor leaves the first 30% of the width free of the pad, which covers
    // the other 70%.
    look.getComponent<RectTransform>()->anchorMin = {0.3f, 0};
    look.addComponent<Image>().color = Color::clear();
    look.addComponent<TouchLookPad>().sensitivityKey = game::pref::kAim;
    // A first mission played from the hide still looks at the default sensitivity.
    hud.canvas->addComponent<game::SensitivityScript>();
    using In = game::FPSInputController;
    // Offsets and sizes are chosen together so that the buttons don't overlap: FIRE spans x -200
    // to -50, SCOPE -330 to -230, and R -280 to -200, just meeting FIRE's left edge.
    struct ButtonDef {
        const char* object;
        std::string_view input;
        const char* caption;
        Vec2 pos;
        float size;
    } const buttons[] = {
        {"FireButton", In::kFire, "FIRE", {-50, 60}, 150},
        {"ZoomButton", In::kZoom, "SCOPE", {-230, 50}, 100},
        {"ReloadButton", In::kReload, "R", {-200, 200}, 80},
    };
    for (const ButtonDef& b : buttons)
        touchButton(ui, controls, b.object, b.input, b.caption, b.pos, b.size);
}

void readouts(UiBuilder& ui, SniperHud& hud) {
    GameObject& c = *hud.canvas;
    hud.healthBar = &ui.slider(
        "HealthBar", c,
        {.anchor = ui::kTopLeft, .size = {320, 22}, .pos = {30, -30}, .pivot = ui::kTopLeft},
        {.min = 0, .max = 1000, .back = kBarBack, .fill = kHealth});
    // The bar is display only: a drag must not change the health shown. It starts full, at the top
    // of its 0 to 1000 range.
    hud.healthBar->interactable = false;
    hud.healthBar->setValue(1000);
    hud.readout = &ui.label(
        std::string(kReadout), c,
        {.anchor = ui::kTopLeft, .size = {360, 30}, .pos = {30, -64}, .pivot = ui::kTopLeft},
        {.text = "", .fontSize = 20});
    GameObject& counter = ui.box(
        std::string(kCounterLabel), c,
        {.anchor = ui::kTopRight, .size = {260, 40}, .pos = {-30, -30}, .pivot = ui::kTopRight});
    ui.label("Caption", counter, {.anchor = ui::kLeft, .size = {190, 40}, .pivot = ui::kLeft},
             {.text = "Objectives", .fontSize = 24});
    hud.enemyLeft = &ui.label(std::string(kEnemyLeft), counter,
                              {.anchor = ui::kRight, .size = {60, 40}, .pivot = ui::kRight},
                              {.text = "2", .fontSize = 28, .color = ui::kAccent});
    counter.setActive(false);  // the counter shows it when it starts
    // The HUD keeps the label's object here, not the label, as it does for the popup below. At y
    // -76 it clears the counter, which ends at -70.
    hud.pointsText = &ui.label("PointsText", c,
                               {.anchor = ui::kTopRight,
                                .size = {200, 36},
                                .pos = {-30, -76},
                                .pivot = ui::kTopRight},
                               {.text = "0", .fontSize = 26})
                          .gameObject();
    hud.pointsPopup =
        &ui.label("TextForPointsSpawning", c, {.size = {160, 40}}, {.text = "", .fontSize = 30})
             .gameObject();
    hud.pointsPopup->setActive(false);
}

}  // namespace

SniperHud buildSniperHud(Scene& s) {
    UiBuilder ui(s);
    SniperHud hud;
    hud.canvas = &ui.canvas(std::string(kHudCanvas));
    hud.group = &hud.canvas->addComponent<CanvasGroup>();
    // Made before the controls and readouts so that these lie over the red tint, and not a raycast
    // target, so that touches pass through it while it shows.
    GameObject& pain = ui.panel("PainFade", *hud.canvas, {0.8f, 0, 0, 0.4f}, false);
    pain.getComponent<Image>()->raycastTarget = false;
    auto& fade = pain.addComponent<game::PainFade>();
    fade.painImageComponent = pain.getComponent<Image>();
    pain.setActive(false);
    hud.painFade = &pain;
    controls(ui, hud);
    readouts(ui, hud);
    // The slider's value is an index into kScopeSteps, hence the maximum of one less than its size
    // and the whole numbers: four steps would give 0 to 3.
    hud.zoomSlider =
        &ui.slider(std::string(kZoomSlider), *hud.canvas,
                   {.anchor = ui::kLeft, .size = {40, 300}, .pos = {60, 0}, .pivot = ui::kLeft},
                   {.min = 0, .max = float(std::size(kScopeSteps) - 1)});
    hud.zoomSlider->wholeNumbers = true;
    hud.zoomSlider->direction = SliderDirection::BottomToTop;
    hud.zoomSlider->gameObject().setActive(false);  // the rifle shows it while zoomed
    return hud;
}

// Call once per HUD, after buildSniperHud: a second call would add the listeners and both buttons
// again.
void wireSniperHud(const SniperHud& hud, game::GunHanddle& set) {
    UiBuilder ui(*hud.canvas->scene());
    // Every gun present in the set listens to the one slider, so a rifle switch needs no rewiring;
    // empty slots are skipped.
    for (auto& gun : set.Guns)
        if (gun) hud.zoomSlider->onValueChanged.add(*gun, "ZoomingFunc");
    // Both buttons hang under the touch controls, so hiding those hides them too. They stack in
    // one column: this one spans y 40 to 96, the next starts at 110.
    ui.button(std::string(kZoomStepButton), *hud.controls,
              {.anchor = ui::kBottomRight,
               .size = {90, 56},
               .pos = {-1110, 40},
               .pivot = ui::kBottomRight},
              {.text = "STEP", .fontSize = 22}, {&set, "ZoomToggle"});
    ui.button(std::string(kNextRifleButton), *hud.controls,
              {.anchor = ui::kBottomRight,
               .size = {90, 56},
               .pos = {-1110, 110},
               .pivot = ui::kBottomRight},
              {.text = "RIFLE", .fontSize = 22}, {&set, "SwitchGun"});
}

}  // namespace content::sniper
