/*
 * Lays out the touch screen for the alternative body and returns pointers to the parts that the
 * body later changes. Stick and buttons are bound to input by the name constants of the controller
 * and camera classes, so the screen needs no pointer to the player. Creation order matters: later
 * siblings lie over earlier ones, so the flash comes first, then the controls, then the health
 * text.
 */
#include "content/alt/AltHud.h"

#include <string>

#include "combat/camerarotate.h"
#include "combat/playercontroller.h"
#include "content/rig/RigAssets.h"
#include "content/ui/UiBuilder.h"
#include "engine/core/Scene.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/VirtualJoystick.h"

namespace content::alt {

namespace {

using namespace engine;
using ui::UiBuilder;

const Color kButtonIdle{1, 1, 1, 0.35f};
const Color kButtonHeld{1, 0.55f, 0.2f, 0.8f};
const Color kFlash{0.85f, 0.05f, 0.03f, 0.7f};

void stick(UiBuilder& ui, GameObject& controls, const std::shared_ptr<Texture>& dot) {
    Image& base = ui.image(
        "MoveStick", controls,
        {.anchor = ui::kBottomLeft, .size = {220, 220}, .pos = {60, 40}, .pivot = ui::kBottomLeft},
        {1, 1, 1, 0.25f});
    base.sprite = dot;
    auto& js = base.gameObject().addComponent<VirtualJoystick>();
    // The axis names come from the controller's constants, so the stick and the code that reads it
    // cannot drift apart.
    js.horizontalAxis = std::string(game::playercontroller::kHorizontal);
    js.verticalAxis = std::string(game::playercontroller::kVertical);
    Image& knob = ui.image("Knob", base.gameObject(), {.size = {96, 96}}, {1, 1, 1, 0.7f});
    knob.sprite = dot;
    // The knob lies over the base, where the joystick component sits; ignoring touches lets them
    // reach the base.
    knob.raycastTarget = false;
    js.handle = knob.gameObject().getComponent<RectTransform>();
}

void buttons(UiBuilder& ui, GameObject& controls, const std::shared_ptr<Texture>& dot) {
    struct ButtonDef {
        const char* object;
        std::string_view input;
        const char* caption;
        Vec2 pos;  ///< from the bottom-right corner
        float size;
    } const defs[] = {
        {"JumpButton", game::playercontroller::kJump, "JUMP", {-50, 60}, 130},
        {"CrouchButton", game::playercontroller::kCrouch, "CROUCH", {-210, 50}, 100},
        {"RunButton", game::playercontroller::kRun, "RUN", {-60, 220}, 100},
        {"AimButton", game::camerarotate::kAim, "AIM", {-200, 190}, 90},
    };
    // Pivot and anchor are both the bottom-right corner, so pos is the gap from the screen's
    // corner. JUMP, 130 wide at -50, reaches left to -180; CROUCH ends at -210, which leaves 30
    // between them.
    for (const ButtonDef& d : defs) {
        Image& img = ui.image(d.object, controls,
                              {.anchor = ui::kBottomRight,
                               .size = {d.size, d.size},
                               .pos = d.pos,
                               .pivot = ui::kBottomRight},
                              Color::white());
        img.sprite = dot;
        auto& b = img.gameObject().addComponent<TouchButton>();
        b.buttonName = std::string(d.input);
        b.normalColor = kButtonIdle;
        b.pressedColor = kButtonHeld;
        ui.label("Label", img.gameObject(), {.text = d.caption, .fontSize = 20});
    }
}

}  // namespace

AltHud buildAltHud(Scene& s) {
    UiBuilder ui(s);
    AltHud hud;
    hud.canvas = &ui.canvas(std::string(kHudCanvas));
    GameObject& flash = ui.fill(std::string(kPainFlash), *hud.canvas);
    hud.painFlash = &flash.addComponent<RawImage>();
    hud.painFlash->color = kFlash;
    // The flash covers the whole screen, so it must not take part in hit tests.
    hud.painFlash->raycastTarget = false;

    const std::shared_ptr<Texture> dot = rig::dotTexture(64);
    GameObject& controls = ui.fill("TouchControls", *hud.canvas);
    // The look pad takes the right part of the screen; the buttons lie over it.
    GameObject& look = ui.fill("LookPad", controls);
    // Starting at 0.4 of the width leaves the left 40 percent free of the pad, where the stick
    // stands.
    look.getComponent<RectTransform>()->anchorMin = {0.4f, 0};
    // The image is fully transparent but still needed: it gives the pad an area that touches can
    // hit.
    look.addComponent<Image>().color = Color::clear();
    look.addComponent<TouchLookPad>();
    stick(ui, controls, dot);
    buttons(ui, controls, dot);

    // The text starts at 100 and stays so until the holder of hud.health writes to it.
    hud.health = &ui.label(
        std::string(kHealthText), *hud.canvas,
        {.anchor = ui::kTopLeft, .size = {200, 44}, .pos = {30, -30}, .pivot = ui::kTopLeft},
        {.text = "100", .fontSize = 34, .color = {0.95f, 0.95f, 0.9f, 1}});
    return hud;
}

}  // namespace content::alt
