/*
 * Builds the object tree a mission shows when it ends and wires it to the components that drive
 * it. addLevelEnd makes a canvas carrying the handler and the button script, then the helpers hang
 * the two result panels and the splash under it. The helpers also write into the handler's fields,
 * so it must exist before them. Each result panel is switched off under a parent that is off as
 * well; timed clip events then bring up the later stars and the failure buttons.
 */
#include "content/missions/MissionEnd.h"

#include <memory>
#include <string>

#include "content/rig/RigAssets.h"
#include "content/shell/ShellAudio.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "missions/FadeGameCompleteAndOVer.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/OverPanelClip.h"
#include "missions/ScorePoints.h"
#include "missions/StarActive.h"
#include "shell/ButtonScript.h"
#include "shell/SoundEffectsHelper.h"

namespace content::missions {

namespace {

using namespace engine;
using ui::kBottom;
using ui::kCentre;
using ui::kTop;

constexpr Color kLost{0.9f, 0.3f, 0.25f, 1};
// Button centres below are 220 units apart, so a width of 200 leaves a gap of 20; a wider button
// needs new positions in both panels.
constexpr Vec2 kButtonSize{200, 60};

/// The parent of a result panel: a canvas group the fader raises, off until the level ends.
GameObject& resultParent(ui::UiBuilder& ui, GameObject& canvas, const char* name) {
    GameObject& parent = ui.fill(name, canvas);
    parent.addComponent<CanvasGroup>().alpha = 0;
    auto& fader = parent.addComponent<game::FadeGameCompleteAndOVer>();
    fader.Speed = kFadeSpeed;
    fader.time = 1;
    // Switching the parent on is not enough to start the fade: the fader has to be enabled too,
    // and until then the alpha of 0 keeps the panel unseen.
    fader.setEnabled(false);
    parent.setActive(false);
    return parent;
}

// The method is bound by name on the shared button script, so the compiler does not check it:
// renaming one means changing the calls below as well.
void button(ui::UiBuilder& ui, GameObject& parent, const char* name, const char* text, Vec2 pos,
            game::ButtonScript& buttons, const char* method) {
    ui.button(name, parent, {.anchor = kBottom, .size = kButtonSize, .pos = pos},
              {.text = text, .fontSize = 24}, {&buttons, method});
}

/// The shot statistics: one row a body part, then the level total.
void scorePanel(ui::UiBuilder& ui, GameObject& panel, game::GameOverAndCompleteHandler& end) {
    GameObject& box = ui.box("ScorePanel", panel, {.size = {420, 250}, .pos = {0, -10}});
    struct Row {
        const char* name;
        const char* caption;
        // A pointer to member lets one loop fill five differently named handler fields; a new row
        // needs such a field to point at.
        Ref<GameObject> game::GameOverAndCompleteHandler::*field;
    };
    using H = game::GameOverAndCompleteHandler;
    const Row rows[] = {{"HeadShootObj", "HEAD", &H::HeadShootObj},
                        {"ChestShootObj", "CHEST", &H::ChestShootObj},
                        {"LegShootObj", "LEG", &H::LegShootObj},
                        {"ArmShootObj", "ARM", &H::ArmShootObj},
                        {"TotalScore", "TOTAL", &H::TotalScore}};
    // y runs 100, 52, 4, -44, -92, and subtracting 125, half the box's height, turns it into an
    // offset from the top edge: -25, -73, -121, -169, -217. A sixth row would land at -265,
    // outside the 250 of the box. The step of 48 leaves 4 units between rows 44 high.
    float y = 100;
    for (const Row& row : rows) {
        ui.label(std::string(row.name) + " Caption", box,
                 {.anchor = kTop, .size = {200, 44}, .pos = {-90, y - 125}}, {.text = row.caption});
        end.*row.field =
            &ui.label(row.name, box, {.anchor = kTop, .size = {160, 44}, .pos = {110, y - 125}},
                      {.text = "0", .color = ui::kAccent})
                 .gameObject();
        y -= 48;
    }
    end.ScorePanel = &box;
}

/// Three stars: the first shown, the others revealed by the clip's events.
void stars(ui::UiBuilder& ui, GameObject& panel) {
    GameObject& group =
        ui.box("Stars", panel, {.anchor = kTop, .size = {300, 70}, .pos = {0, -195}});
    auto& reveal = group.addComponent<game::StarActive>();
    GameObject* star[3];
    const auto shape = rig::starTexture();
    for (int i = 0; i < 3; ++i) {
        // For i = 0, 1, 2 the x positions are -90, 0 and 90, which leaves 26 units between images
        // 64 wide.
        Image& img = ui.image("Star" + std::to_string(i + 1), group,
                              {.size = {64, 64}, .pos = {float(i - 1) * 90, 0}}, ui::kAccent);
        img.sprite = shape;
        star[i] = &img.gameObject();
        if (i > 0) star[i]->setActive(false);
    }
    reveal.Star2 = star[1];
    reveal.Star3 = star[2];
    // The clip is as long as the time of its last event, 1.2 s, so changing kStarTimes[2] moves
    // both together. The event names are strings and have to follow any renaming in StarActive.
    auto clip = std::make_shared<AnimationClip>("StarsReveal", kStarTimes[2], WrapMode::Once);
    clip->addEvent(kStarTimes[0], "Star2ActiveFunc")
        .addEvent(kStarTimes[1], "Star3ActiveFunc")
        .addEvent(kStarTimes[2], "Star4ActiveFunc");
    group.addComponent<Animation>().clip = clip;  // plays when the panel first shows
}

/// The splash over the complete panel; its third child pulses until the handler stops it.
GameObject& splash(ui::UiBuilder& ui, GameObject& canvas) {
    GameObject& g = ui.box(kSplash, canvas, {.anchor = kTop, .size = {700, 70}, .pos = {0, -40}});
    // Creation order is child order: Glow is child 0, Shadow 1 and Word 2. A further label goes
    // after Word, or the handler would find another object in third place.
    ui.label("Glow", g, {.text = "", .fontSize = 20});
    ui.label("Shadow", g, {.text = "WELL DONE", .fontSize = 52, .color = {0, 0, 0, 0.5f}});
    GameObject& word =
        ui.label("Word", g, {.text = "WELL DONE", .fontSize = 52, .color = ui::kAccent})
            .gameObject();
    auto pulse = std::make_shared<AnimationClip>("SplashPulse", 1, WrapMode::Loop);
    // Both axes share one curve, so the word keeps its proportions as it grows to 1.1 at 0.5 s.
    // The curve starts and ends at 1, which lets the loop wrap without a jump.
    for (const char* axis : {"localScale.x", "localScale.y"})
        pulse->addCurve("", axis, Curve({{0, 1}, {0.5f, 1.1f}, {1, 1}}));
    auto ctl = std::make_shared<AnimatorController>("Splash");
    ctl->addLayer("Base").addState("Pulse", pulse);
    word.addComponent<Animator>().setRuntimeAnimatorController(ctl);
    g.setActive(false);
    return g;
}

GameObject& completePanel(ui::UiBuilder& ui, GameObject& canvas,
                          game::GameOverAndCompleteHandler& end, game::ButtonScript& buttons,
                          game::ScorePoints* score) {
    GameObject& parent = resultParent(ui, canvas, kCompleteParent);
    GameObject& panel = ui.panel(kGameComplete, parent);
    ui.label("Title", panel, {.anchor = kTop, .size = {800, 80}, .pos = {0, -110}},
             {.text = "MISSION COMPLETE", .fontSize = 54, .color = ui::kAccent});
    stars(ui, panel);
    scorePanel(ui, panel, end);
    Text& points = ui.label("GameCompletePointText", panel,
                            {.anchor = kBottom, .size = {300, 50}, .pos = {0, 170}},
                            {.text = "0", .fontSize = 34, .color = ui::kAccent});
    // Without a score the label is still built with its "0", but no read-out is linked to it.
    if (score) score->GameCompletePointText = &points;
    button(ui, panel, "RetryButton", "RETRY", {-330, 60}, buttons, "Retry");
    button(ui, panel, "NextButton", "NEXT", {-110, 60}, buttons, "NextButton");
    button(ui, panel, "MainMenuButton", "MENU", {110, 60}, buttons, "MainMenu");
    button(ui, panel, "LevelSelectionButton", "STAGES", {330, 60}, buttons, "LevelSelection");
    GameObject& rate = ui.box("RateUsPanel", panel,
                              {.anchor = ui::kBottomRight, .size = {240, 60}, .pos = {-140, 140}});
    ui.button("RateUsButton", rate, {.size = {220, 56}}, {.text = "RATE US", .fontSize = 24},
              {&buttons, "RateUsButton"});
    // Set while the panel is built, because addLevelEnd hands the same object on to the button
    // script afterwards.
    end.RateUsPanel = &rate;
    panel.setActive(false);
    return panel;
}

GameObject& overPanel(ui::UiBuilder& ui, GameObject& canvas, game::ButtonScript& buttons,
                      game::ScorePoints* score) {
    GameObject& parent = resultParent(ui, canvas, kOverParent);
    GameObject& panel = ui.panel(kGameOver, parent);  // its image goes when the clip ends
    ui.label("Title", panel, {.size = {800, 80}, .pos = {0, 60}},
             {.text = "MISSION FAILED", .fontSize = 54, .color = kLost});
    // The title is made before this row and the points label after it, which keeps the row in its
    // place among the children.
    GameObject& row = ui.fill(kOverButtons, panel);  // child 1: shown by the clip
    button(ui, row, "RetryButton", "RETRY", {-220, 80}, buttons, "Retry");
    button(ui, row, "MainMenuButton", "MENU", {0, 80}, buttons, "MainMenu");
    button(ui, row, "LevelSelectionButton", "STAGES", {220, 80}, buttons, "LevelSelection");
    row.setActive(false);
    Text& points = ui.label("GameOverPointText", panel, {.size = {300, 50}, .pos = {0, -20}},
                            {.text = "0", .fontSize = 34, .color = ui::kAccent});
    if (score) score->GameOverPointText = &points;
    panel.addComponent<game::OverPanelClip>();
    auto clip = std::make_shared<AnimationClip>("OverPanel", kOverButtonsTime, WrapMode::Once);
    // The event sits at the clip's very end, 1 s in, so the buttons stay hidden for that second.
    clip->addEvent(kOverButtonsTime, "OverPanel");
    panel.addComponent<Animation>().clip = clip;
    panel.setActive(false);
    return panel;
}

}  // namespace

LevelEnd addLevelEnd(Scene& s, std::vector<GameObject*> hud, game::ScorePoints* score) {
    ui::UiBuilder ui(s);
    GameObject& canvas = s.create(kLevelEndCanvas);
    canvas.addComponent<Canvas>().sortOrder = 10;  // over everything of the level
    auto& scaler = canvas.addComponent<CanvasScaler>();
    // With a match of 1 the height decides the scale: 1080 / 720 = 1.5 on a 1920 by 1080 screen,
    // and the same on a wider one of that height.
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvas.addComponent<GraphicRaycaster>();
    auto& buttons = canvas.addComponent<game::ButtonScript>();

    auto& end = canvas.addComponent<game::GameOverAndCompleteHandler>();
    end.GameComplete = &completePanel(ui, canvas, end, buttons, score);
    // The splash hangs from the canvas beside the complete panel's parent, so the alpha of the
    // fading group does not touch it.
    end.GameCompleteSplash = &splash(ui, canvas);
    end.GameOver = &overPanel(ui, canvas, buttons, score);
    // Null entries are skipped, so a caller can list HUD parts that its scene may lack.
    for (GameObject* g : hud)
        if (g) end.ObjectsWhichYouWantTo_Disable.emplace_back(g);
    buttons.GameOverPanel = end.GameOver;
    buttons.LevelCompletePanel = end.GameComplete;
    buttons.RateUsPanel = end.RateUsPanel;

    GameObject& sound = s.create("SoundEffects");
    auto& source = sound.addComponent<AudioSource>();
    source.playOnAwake = false;
    auto& fx = sound.addComponent<game::SoundEffectsHelper>();
    fx.audioSource = &source;
    shell::fillSoundEffects(fx, s.engine().resources());
    return {&end, &buttons, &fx};
}

}  // namespace content::missions
