/*
 * Builds the demo's canvases, its objective marker and the sign's text. buildUi puts DemoHud on
 * the control canvas, then adds the touch controls and the widgets; buildWidgets binds the
 * widgets' events to DemoHud's methods by name and hands it the parts it animates. Markers get a
 * second canvas sorted below the first. The round and chequered textures are drawn pixel by pixel
 * here, so the interface needs no image files.
 */
#include "content/demo/DemoUi.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "content/demo/Demo.h"
#include "content/demo/DemoHud.h"
#include "engine/core/Scene.h"
#include "engine/render/Texture.h"
#include "engine/ui/ArabicShaper.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Marker.h"
#include "engine/ui/MarkerHud.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextMesh.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/VirtualJoystick.h"

namespace content::demo {

namespace {

using namespace engine;

const Color kPanel{0.1f, 0.12f, 0.15f, 0.8f};
const Color kAccent{0.95f, 0.62f, 0.15f, 1};

/// A box `size` canvas units big whose corner `pivot` sits at `position` from the parent's
/// point `anchor` (both fractions of the parent).
GameObject& box(Scene& s, const char* name, GameObject& parent, Vec2 anchor, Vec2 position,
                Vec2 size, Vec2 pivot = {0, 0}) {
    GameObject& g = s.create(name, &parent);
    // place takes the size before the position, the reverse of this helper's own order. Both are
    // Vec2, so a swap would compile unnoticed.
    g.addComponent<RectTransform>().place(anchor, size, position, pivot);
    return g;
}

Image& image(Scene& s, const char* name, GameObject& parent, Vec2 anchor, Vec2 position, Vec2 size,
             Color color, Vec2 pivot = {0, 0}) {
    Image& img = box(s, name, parent, anchor, position, size, pivot).addComponent<Image>();
    img.color = color;
    return img;
}

// The text stretches over its parent, so its area is set by sizing the parent, often a box made
// just for it. It takes no raycasts, which lets a press on the words reach the button underneath.
Text& label(Scene& s, const char* name, GameObject& parent, std::string text, int size,
            TextAnchor align = TextAnchor::MiddleCenter) {
    GameObject& g = s.create(name, &parent);
    g.addComponent<RectTransform>().stretch();
    Text& t = g.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = size;
    t.alignment = align;
    t.raycastTarget = false;
    return t;
}

/// A round dot with a soft edge, for the stick and the marker icon.
std::shared_ptr<Texture> dot(int size) {
    // Starts out white with zero alpha: the colour stays white at the rim too, so filtering brings
    // in no dark fringe and an image's own colour can tint the dot.
    auto t = std::make_shared<Texture>(size, size, 0xffffff00u);
    const float r = size / 2.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = x + 0.5f - r, dy = y + 0.5f - r;
            // Alpha falls from 1 to 0 over the last pixel of the radius. For size 32, r is 16:
            // pixel (0, 15) has its centre 15.51 from the middle and gets 0.49, stored as 125,
            // while the corner (0, 0) at 21.9 clamps to 0.
            const float a = std::clamp(r - std::sqrt(dx * dx + dy * dy), 0.f, 1.f);
            t->setPixel(x, y, 0xffffff00u | uint32_t(a * 255));
        }
    return t;
}

std::shared_ptr<Texture> checker(int size, int cell) {
    auto t = std::make_shared<Texture>(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            t->setPixel(x, y, ((x / cell + y / cell) % 2) ? 0x2a6fdbffu : 0xf2f2f2ffu);
    return t;
}

void buildWidgets(Scene& s, GameObject& canvas, DemoHud& hud) {
    // The known widgets, straight on the canvas (no group fades them).
    image(s, "Swatch", canvas, {0, 0}, kSwatchRect.min(), kSwatchRect.size(), kSwatchColor);
    Image& arabicBack = image(s, "ArabicPanel", canvas, {0, 0}, kArabicRect.min(),
                              kArabicRect.size(), kArabicPanelColor);
    Text& arabic = label(s, "ArabicTitle", arabicBack.gameObject(),
                         ArabicShaper::fix(std::string(kArabicWord)), kArabicFontSize);
    arabic.color = Color::white();

    // A panel of controls under a canvas group.
    Image& panel = image(s, "WidgetPanel", canvas, {0, 1}, {24, -110}, {340, 390}, kPanel, {0, 1});
    panel.gameObject().addComponent<CanvasGroup>().alpha = 0.95f;
    // The children hang from the panel's top-left corner with their pivot at their own
    // bottom-left, so y gives a child's bottom edge. The play button at -110, 52 high, covers 58
    // to 110 below the top; the status box ends at 380 of the panel's 390.
    GameObject& p = panel.gameObject();
    label(s, "Title", box(s, "TitleBox", p, {0, 1}, {0, -44}, {340, 40}, {0, 0}), "Kestrel UI", 26);

    Image& play = image(s, "PlayButton", p, {0, 1}, {20, -110}, {300, 52}, kAccent);
    Button& button = play.gameObject().addComponent<Button>();
    button.pressedColor = {0.7f, 0.45f, 0.1f, 1};
    // The event finds its target by name, so the name has to be one that DemoHud::reflect
    // registers; the toggle and the slider below depend on the same.
    button.onClick.add(hud, DemoHud::kPlayName);
    label(s, "PlayLabel", play.gameObject(), "Play", 24).color = {0.1f, 0.08f, 0.05f, 1};

    Image& toggleBox = image(s, "SoundToggle", p, {0, 1}, {20, -160}, {36, 36}, Color::white());
    Toggle& toggle = toggleBox.gameObject().addComponent<Toggle>();
    Image& check = image(s, "Checkmark", toggleBox.gameObject(), {0.5f, 0.5f}, {0, 0}, {22, 22},
                         {0.15f, 0.6f, 0.2f, 1}, {0.5f, 0.5f});
    toggle.graphic = &check;
    toggle.onValueChanged.add(hud, DemoHud::kSetSoundName);
    Text& soundLabel =
        label(s, "SoundLabel", box(s, "SoundLabelBox", p, {0, 1}, {66, -160}, {250, 36}), "Sound",
              22, TextAnchor::MiddleLeft);
    (void)soundLabel;

    Image& track = image(s, "AimSlider", p, {0, 1}, {20, -205}, {300, 20}, {0.25f, 0.27f, 0.3f, 1});
    Slider& slider = track.gameObject().addComponent<Slider>();
    Image& fill = image(s, "Fill", track.gameObject(), {0, 0}, {0, 0}, {0, 0}, kAccent);
    fill.gameObject().getComponent<RectTransform>()->stretch();
    // Lets a press on the filled part reach the track, which holds the Slider.
    fill.raycastTarget = false;
    GameObject& area = s.create("HandleArea", &track.gameObject());
    area.addComponent<RectTransform>().stretch();
    Image& handle =
        image(s, "Handle", area, {0, 0.5f}, {0, 0}, {24, 32}, Color::white(), {0.5f, 0.5f});
    handle.sprite = dot(32);
    slider.fillRect = fill.gameObject().getComponent<RectTransform>();
    slider.handleRect = handle.gameObject().getComponent<RectTransform>();
    // Matches the starting value of DemoHud's aim_, which isn't told of this one because no event
    // fires. Change both together, or the status line disagrees with the handle until the slider
    // is moved.
    slider.setValueWithoutNotify(0.3f);
    slider.onValueChanged.add(hud, DemoHud::kSetAimName);

    Image& ring = image(s, "LoadingRing", p, {0, 1}, {20, -330}, {100, 100}, kAccent);
    ring.sprite = dot(64);
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillOrigin = 2;
    Image& bar = image(s, "LoadingBar", p, {0, 1}, {140, -280}, {180, 24}, {0.3f, 0.75f, 0.4f, 1});
    bar.type = ImageType::Filled;
    bar.fillMethod = FillMethod::Horizontal;

    RawImage& preview =
        box(s, "Preview", p, {0, 1}, {140, -330}, {180, 40}).addComponent<RawImage>();
    preview.texture = checker(64, 8);
    // Shows a quarter of the texture's height, 8 by 2 cells, over 180 x 40 units. The cells come
    // out 22.5 x 20, nearly square, where the whole texture would squash them to 22.5 x 5.
    preview.uvRect = {0, 0, 1, 0.25f};

    Text& status = label(s, "Status", box(s, "StatusBox", p, {0, 1}, {20, -380}, {310, 40}), "", 16,
                         TextAnchor::UpperLeft);
    status.horizontalOverflow = HorizontalOverflow::Wrap;

    // DemoHud skips a reference that isn't set, so one left out here just leaves its widget
    // unchanged. The status must be in place before DemoHud::start writes the first line.
    hud.status = &status;
    hud.ring = &ring;
    hud.bar = &bar;
    hud.preview = &preview;
}

void buildTouchControls(Scene& s, GameObject& canvas) {
    GameObject& controls = box(s, "TouchControls", canvas, {0, 0}, {0, 0}, {0, 0});
    // Replaces the zero size given to box, so that the anchors of the controls inside refer to the
    // whole canvas.
    controls.getComponent<RectTransform>()->stretch();
    controls.addComponent<CanvasGroup>();

    // A clear image that is there to take touches. With zero size and offset, moving anchorMax to
    // (1, 1) makes it cover the right half of the canvas. The fire and other buttons stand in that
    // half, so it is created ahead of them, as the earlier sibling.
    Image& look = image(s, "LookPad", controls, {0.5f, 0}, {0, 0}, {0, 0}, Color::clear());
    look.gameObject().getComponent<RectTransform>()->anchorMax = {1, 1};
    look.gameObject().addComponent<TouchLookPad>();

    Image& base = image(s, "MoveStick", controls, {0, 0}, {60, 40}, {200, 200}, {1, 1, 1, 0.25f});
    base.sprite = dot(128);
    VirtualJoystick& stick = base.gameObject().addComponent<VirtualJoystick>();
    stick.horizontalAxis = "Joystick Move X";  // the player rig's move stick
    stick.verticalAxis = "Joystick Move Y";
    Image& knob = image(s, "Knob", base.gameObject(), {0.5f, 0.5f}, {0, 0}, {90, 90},
                        {1, 1, 1, 0.7f}, {0.5f, 0.5f});
    knob.sprite = dot(64);
    // A touch on the knob has to land on the base, which holds the VirtualJoystick.
    knob.raycastTarget = false;
    stick.handle = knob.gameObject().getComponent<RectTransform>();

    struct Spec {
        const char* object;
        const char* button;
        const char* text;
        Vec2 position;  ///< from the bottom-right corner
        float size;
    } buttons[] = {
        {"FireButton", "Fire", "FIRE", {-60, 60}, 130},
        {"ZoomButton", "Zoom", "AIM", {-220, 60}, 90},
        {"JumpButton", "Jump", "JUMP", {-60, 220}, 90},
        {"ReloadButton", "Reload", "R", {-200, 190}, 70},
    };
    // The pivot is the button's own bottom-right corner, so it grows left and up from its
    // position. FireButton at (-60, 60), 130 wide, reaches x -190 and y 190, which leaves 30 units
    // to ZoomButton at x -220 and 30 to JumpButton at y 220. Enlarging one means moving its
    // neighbours.
    for (const Spec& b : buttons) {
        Image& img = image(s, b.object, controls, {1, 0}, b.position, {b.size, b.size},
                           Color::white(), {1, 0});
        img.sprite = dot(128);
        TouchButton& tb = img.gameObject().addComponent<TouchButton>();
        tb.buttonName = b.button;
        tb.normalColor = {1, 1, 1, 0.35f};
        tb.pressedColor = {1, 0.55f, 0.2f, 0.8f};
        label(s, "Label", img.gameObject(), b.text, 20).color = Color::white();
    }
}

}  // namespace

void buildUi(Scene& s) {
    GameObject& canvas = s.create(std::string(kUiCanvas));
    canvas.addComponent<Canvas>();
    auto& scaler = canvas.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    // Scales by height alone, which keeps the canvas 720 units tall. A 2400 x 1080 screen gives a
    // scale of 1.5 and a canvas 1600 units wide; the extra width opens up between the controls
    // anchored left and right.
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    // Has to exist before buildWidgets, which binds events to it and fills in its references.
    DemoHud& hud = canvas.addComponent<DemoHud>();
    buildTouchControls(s, canvas);
    buildWidgets(s, canvas, hud);

    GameObject& markers = s.create(std::string(kMarkerCanvas));
    markers.addComponent<Canvas>().sortOrder = -1;  // under the controls
    markers.addComponent<MarkerHud>();
    GameObject& objective = s.create("ObjectiveMarker");
    objective.transform().setPosition(kRedBoxCentre);
    Marker& m = objective.addComponent<Marker>();
    m.icon = dot(32);
    m.color = {1, 0.85f, 0.2f, 1};
    // The red box's centre is at height 1 and its top at 2, so the icon floats 0.8 above it. The
    // marker isn't parented to the box and wouldn't follow if it moved.
    m.offset = {0, 1.8f, 0};

    GameObject& sign = s.create("SignText");
    // Stands 0.05 in front of the "Sign" quad at z 8, on the camera's side, so the two surfaces
    // don't coincide. They are separate objects: move one and the other has to be moved too.
    sign.transform().setPosition({-6, 1.5f, 7.95f});
    TextMesh& text = sign.addComponent<TextMesh>();
    text.text = "KESTREL";
    text.characterSize = 0.35f;
    text.color = {0.1f, 0.1f, 0.12f, 1};
}

}  // namespace content::demo
