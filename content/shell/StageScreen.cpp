/*
 * Builds the stage selection panel and paints its pictures in code. buildStageScreen adds the
 * components that run the screen, then creates two cards, the buttons and the completed counter,
 * and stores pointers to them in those components. The components come first because the buttons
 * bind to their addresses. One loop fills pictures and headings, so an index means the same stage
 * in both lists. stagePicture uses no randomness: palette and skyline follow from the index alone.
 */
#include "content/shell/StageScreen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"
#include "store/LevelButtonHandler.h"
#include "store/StagesSelectionWithAnimation.h"
#include "store/StoreNames.h"

namespace content::shell {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using ui::kBottom;
using ui::kLeft;
using ui::kTop;
using ui::kTopLeft;
using ui::kTopRight;
using ui::UiBuilder;
namespace M = game::method;

namespace {

// The widths fit together: the picture ends at 20 + 420 = 440 from the card's left, just where the
// text area begins (760 - 20 - 300). Widening either means changing the card too.
constexpr Vec2 kCardSize{760, 380};
constexpr Vec2 kPictureSize{420, 236};
// Nearly the same shape as kPictureSize (both about 1.78 to 1), so stretching the texture over the
// frame doesn't visibly distort it.
constexpr int kPictureWidth = 256, kPictureHeight = 144;  ///< pixels
constexpr Color kCardBack{0.12f, 0.16f, 0.12f, 1};
constexpr Color kLockShade{0, 0, 0, 0.62f};

// Shown as written: headings are names, not sentences.
constexpr const char* kHeadings[kStageCount] = {
    "Overwatch",      "Boot Camp",      "Steel Wall",  "Hostage Street", "Gun Post",
    "Time Bomb",      "Hold the Point", "Blind Spots", "Data Raid",      "Man Down",
    "The Scientist",  "First Aid",      "Breakout",    "Boss Hunt",      "Demolition",
    "Guardian Angel", "Last Stand",     "Air Cover",   "Turret Line",    "Endgame",
};

uint32_t rgba(Color c) {
    auto b = [](float v) { return uint32_t(std::clamp(v, 0.0f, 1.0f) * 255 + 0.5f); };
    return b(c.r) << 24 | b(c.g) << 16 | b(c.b) << 8 | 0xffu;
}

Color mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

/// The sky, ground and skyline colours of an environment, and whether its skyline is a city.
struct Palette {
    Color skyTop, skyLow, ground, skyline;
    bool city;
};

// Any name other than the two tested, an unknown one included, gets the city palette.
Palette paletteOf(std::string_view levelName) {
    if (levelName == "Env-2")  // desert
        return {{0.95f, 0.62f, 0.3f},
                {1, 0.86f, 0.55f},
                {0.76f, 0.6f, 0.36f},
                {0.5f, 0.36f, 0.22f},
                false};
    if (levelName == "Env-3")  // snow
        return {{0.45f, 0.58f, 0.75f},
                {0.85f, 0.9f, 0.96f},
                {0.93f, 0.95f, 0.98f},
                {0.55f, 0.62f, 0.72f},
                false};
    return {{0.18f, 0.22f, 0.36f},
            {0.62f, 0.5f, 0.52f},
            {0.25f, 0.27f, 0.25f},
            {0.1f, 0.11f, 0.14f},
            true};
}

}  // namespace

std::shared_ptr<engine::Texture> stagePicture(int i) {
    // The clamp only guards the table lookup. An index past the last launchable stage borrows that
    // stage's palette, while the skyline below still uses `i` itself and so differs.
    const auto& stage = game::LevelButtonHandler::kStages[std::clamp(
        i, 0, game::LevelButtonHandler::kLaunchable - 1)];
    const Palette p = paletteOf(stage.levelName);
    auto tex = std::make_shared<engine::Texture>(kPictureWidth, kPictureHeight);
    const int horizon = kPictureHeight * 2 / 3;
    for (int x = 0; x < kPictureWidth; ++x) {
        // The skyline: blocks for a city, rolling ridges elsewhere; its shape varies by stage.
        const float fx = float(x) / kPictureWidth;
        // Integer division gives all columns of a block one height. For stage 0, x = 25 is in
        // block 2: 2 * 37 % 40 + 8 = 42, so its roof is at row 96 - 42 = 54. City heights run from
        // 8 to 47; the two sine waves stay between -1 and 45, so a ridge can sink to the horizon.
        float rise = p.city ? float((x / (10 + i % 5) * 37 + i * 13) % 40 + 8)
                            : 22 + 16 * std::sin(fx * (4 + i % 3) + float(i)) +
                                  7 * std::sin(fx * 17 + float(i) * 2);
        const int top = horizon - int(rise);
        for (int y = 0; y < kPictureHeight; ++y) {
            // Row 0 is the top of the sky, and the tests must run downwards in this order. The
            // ground starts at row 96 and ends at 143, where the blend is 47 / 96, so it goes only
            // about halfway to the skyline colour.
            Color c = y < top       ? mix(p.skyTop, p.skyLow, float(y) / float(horizon))
                      : y < horizon ? p.skyline
                                    : mix(p.ground, p.skyline, float(y - horizon) / 96);
            tex->setPixel(x, y, rgba(c));
        }
    }
    return tex;
}

namespace {

/// One stage card in the child layout the cards are read by: picture with chapter badge,
/// objective and heading, lock label, lock overlay.
GameObject& card(UiBuilder& ui, GameObject& panel, const char* name, bool lookupObjective) {
    GameObject& c = ui.box(name, panel, {.size = kCardSize, .pos = {0, 10}});
    c.addComponent<engine::Image>().color = kCardBack;

    GameObject& frame =
        ui.box("PictureFrame", c,
               {.anchor = kLeft, .size = kPictureSize, .pos = {20, 30}, .pivot = kLeft});
    ui.image("Picture", frame, {.size = kPictureSize}, {1, 1, 1, 1});
    GameObject& badge =
        ui.box("ChapterBadge", frame,
               {.anchor = kTopLeft, .size = {96, 96}, .pos = {8, -8}, .pivot = kTopLeft});
    badge.addComponent<engine::Image>().color = {0, 0, 0, 0.55f};
    ui.label("ChapterNumber", badge, {.size = {96, 60}, .pos = {0, -8}},
             {.text = " ", .fontSize = 44, .color = ui::kAccent});
    ui.label("ChapterCaption", badge, {.anchor = kTop, .size = {96, 24}, .pos = {0, -14}},
             {.key = "CHAPTER", .fontSize = 16});

    GameObject& words =
        ui.box("TextArea", c,
               {.anchor = kTopRight, .size = {300, 300}, .pos = {-20, -20}, .pivot = kTopRight});
    // Objective and heading share the 300 high text area: 230 below and 56 above leave a gap of
    // 14.
    engine::Text& objective =
        ui.label("Objective", words, {.anchor = kBottom, .size = {300, 230}, .pos = {0, 115}},
                 {.text = "", .fontSize = 22});
    objective.alignment = engine::TextAnchor::UpperLeft;
    // Only a card built with `lookupObjective` gets a Localize on its objective; buildStageScreen
    // asks for it on the second card alone.
    if (lookupObjective) objective.gameObject().addComponent<game::Localize>();
    GameObject& bar =
        ui.box("HeadingBar", words, {.anchor = kTop, .size = {300, 56}, .pos = {0, -28}});
    ui.label("Heading", bar, {.text = " ", .fontSize = 30, .color = ui::kAccent});

    // The offset of -150 from the card's middle (380) puts the bar at 230, centred under the
    // picture, which spans 20 to 440.
    GameObject& lockBar =
        ui.box("LockBar", c, {.anchor = kBottom, .size = {kPictureSize.x, 48}, .pos = {-150, 34}});
    ui.label("LockText", lockBar, {.key = "unlocked", .fontSize = 26});

    // Repeats the picture frame's anchor, size, position and pivot so that the shade covers it
    // exactly; change both together. It is a child of the card, not of the frame, and starts
    // hidden.
    GameObject& overlay = ui.box(
        "LockOverlay", c, {.anchor = kLeft, .size = kPictureSize, .pos = {20, 30}, .pivot = kLeft});
    overlay.addComponent<engine::Image>().color = kLockShade;
    ui.image("Shackle", overlay, {.size = {56, 60}, .pos = {0, 36}}, {0.75f, 0.75f, 0.72f, 1});
    ui.image("ShackleHole", overlay, {.size = {32, 44}, .pos = {0, 30}}, {0.1f, 0.1f, 0.1f, 1});
    ui.image("LockBody", overlay, {.size = {96, 72}, .pos = {0, -16}}, ui::kAccent);
    overlay.setActive(false);
    return c;
}

}  // namespace

void buildStageScreen(UiBuilder& ui, GameObject& panel) {
    auto& stages = panel.addComponent<game::StagesSelectionWithAnimation>();
    panel.addComponent<game::TypeWriterEffect>();
    auto& launch = panel.addComponent<game::LevelButtonHandler>();

    stages.FirstButton = &card(ui, panel, "FirstButton", false);
    stages.SecondButton = &card(ui, panel, "SecondButton", true);
    // Both cards occupy the same place, so just the first is active at the start.
    stages.SecondButton->setActive(false);
    // Each picture is painted here, pixel by pixel, while the panel is built. A stage count above
    // the number of headings would leave null entries in kHeadings, so extend the two together.
    for (int i = 0; i < kStageCount; ++i) {
        stages.StagesTextures.emplace_back(stagePicture(i));
        stages.StagesHeadingText.emplace_back(kHeadings[i]);
    }

    stages.PreviousButton =
        &ui.button("PreviousButton", panel, {.size = {96, 120}, .pos = {-470, 10}},
                   {.text = "<", .fontSize = 56}, {&stages, M::kPreviousButtonFunc})
             .gameObject();
    stages.NextButton = &ui.button("NextButton", panel, {.size = {96, 120}, .pos = {470, 10}},
                                   {.text = ">", .fontSize = 56}, {&stages, M::kNextButtonFunc})
                             .gameObject();
    // Unlike the arrows, which call the stage selection, this button calls the launch component.
    stages.SelectButton =
        &ui.button("SelectButton", panel, {.anchor = kBottom, .size = {280, 64}, .pos = {0, 60}},
                   {.key = "SELECT"}, {&launch, M::kCityLevel_1})
             .gameObject();

    GameObject& done =
        ui.box("CompletedBox", panel,
               {.anchor = kTopRight, .size = {300, 56}, .pos = {-40, -40}, .pivot = kTopRight});
    // Caption and counter split the 300 wide box without overlap: -150 to 80 for the caption, 80
    // to 150 for the number.
    ui.label("CompletedCaption", done, {.size = {230, 56}, .pos = {-35, 0}},
             {.key = "COMPLETED", .fontSize = 22});
    stages.LevelCounter = &ui.label("LevelCounter", done, {.size = {70, 56}, .pos = {115, 0}},
                                    {.text = "0", .fontSize = 34, .color = ui::kAccent})
                               .gameObject();

    // The hint line's object is handed to the launch component, which holds a plain pointer; the
    // object itself belongs under the panel.
    launch.Deactivepanel =
        &ui.label("Deactivepanel", panel, {.anchor = kBottom, .size = {900, 36}, .pos = {0, 140}},
                  {.key = "STAGE_HINT", .fontSize = 20})
             .gameObject();
}

}  // namespace content::shell
