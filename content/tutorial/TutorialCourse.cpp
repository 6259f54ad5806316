#include "content/tutorial/TutorialCourse.h"

#include <memory>
#include <string>

#include "combat/MovePlayerAndCamera.h"
#include "content/dog/DogRig.h"
#include "content/look/Daylight.h"
#include "content/missions/MissionBriefing.h"
#include "content/missions/MissionEnd.h"
#include "content/missions/MissionRoot.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigPool.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "missions/TempGameManager.h"
#include "missions/TypeWriterEffect.h"
#include "shell/Localize.h"

namespace content::tutorial {

namespace {

using namespace engine;
using game::TutorialHandling;

constexpr float kCourseSize = 60;     ///< m across, centred between the start and the place
constexpr float kPulseLength = 0.8f;  ///< s, one beat of a hint's pulse
constexpr float kPulseScale = 1.15f;
constexpr float kTypeDelay = 0.04f;  ///< s a letter
constexpr Color kHintColor = Color::white();
constexpr Color kBoard{0.85f, 0.82f, 0.7f, 1};
constexpr Color kPost{0.35f, 0.27f, 0.18f, 1};
constexpr Color kLane{0.6f, 0.58f, 0.5f, 1};
constexpr Color kCourse{0.42f, 0.52f, 0.3f, 1};

/// A looping clip that swells the hint by kPulseScale and back.
std::shared_ptr<const AnimationClip> pulse(const std::string& name) {
    auto c = std::make_shared<AnimationClip>(name, kPulseLength, WrapMode::Loop);
    for (const char* axis : {"localScale.x", "localScale.y"})
        c->addCurve("", axis, Curve({{0, 1}, {kPulseLength / 2, kPulseScale}, {kPulseLength, 1}}));
    return c;
}

/// A hint's animator: its one state (named as the tutorial plays it) pulses.
Animator& hintAnimator(GameObject& g, const std::string& state) {
    auto ctl = std::make_shared<AnimatorController>("Hint " + state);
    ctl->addLayer("Base").addState(state, pulse(state)).loop = true;
    auto& a = g.addComponent<Animator>();
    a.setRuntimeAnimatorController(ctl);
    a.setEnabled(false);  // the tutorial lights the hint when its step comes
    return a;
}

/// A ring over a control that takes no touches (the control under it does).
Image& ring(ui::UiBuilder& ui, const std::string& name, GameObject& parent, const ui::Place& at) {
    Image& img = ui.image(name, parent, at, kHintColor);
    img.sprite = rig::crosshairTexture();
    img.raycastTarget = false;
    return img;
}

/// The course: the sun, level ground with a lane and target boards ahead of the start.
void course(Scene& s) {
    Engine& e = s.engine();
    e.time().setFixedDeltaTime(soldiers::kYardFixedStep);
    e.time().setTargetFrameRate(soldiers::kYardFrameRate);
    look::addDaylight(s, {.sun = Quat::euler(45, -40, 0),
                          .ambient = {0.42f, 0.44f, 0.48f, 1},
                          .fog = {0.74f, 0.79f, 0.84f, 1},
                          .fogStart = 40,
                          .fogEnd = 150});
    const Vec3 mid = (kStartFeet + kPlaceFeet) * 0.5f;
    soldiers::yardBlock(s, "Ground", mid - Vec3{0, 0.5f, 0}, {kCourseSize, 1, kCourseSize}, kCourse,
                        "Grass", 0, look::Pattern::Dirt, 4);
    for (float x : {-3.f, 3.f})
        soldiers::yardBlock(s, "Lane", mid + Vec3{x, 0.1f, 0}, {0.3f, 0.2f, 24}, kLane);
    for (float x : {-6.f, 0.f, 6.f}) {
        const Vec3 at = kPlaceFeet + Vec3{x, 0, 20};
        soldiers::yardBlock(s, "TargetPost", at + Vec3{0, 0.6f, 0}, {0.15f, 1.2f, 0.15f}, kPost,
                            "Wood");
        soldiers::yardBlock(s, "TargetBoard", at + Vec3{0, 1.6f, 0}, {1.2f, 1.2f, 0.1f}, kBoard,
                            "Wood");
    }
}

/// The tutorial's own canvas: the instruction panel and the pictures over the move stick,
/// the look pad and the settings control.
GameObject& tutorialUi(Scene& s, GameObject& root, TutorialHandling& t) {
    ui::UiBuilder ui(s);
    GameObject& canvasObj = s.create(kParentTutorialObj, &root);
    canvasObj.addComponent<Canvas>().sortOrder = 2;  // over the HUD, under the level end
    auto& scaler = canvasObj.addComponent<CanvasScaler>();
    scaler.referenceResolution = {1280, 720};
    scaler.matchWidthOrHeight = 1;
    canvasObj.addComponent<GraphicRaycaster>();

    GameObject& panel =
        ui.image("Panel", canvasObj, {.anchor = ui::kTop, .size = {760, 70}, .pos = {0, -210}},
                 {0, 0, 0, 0.55f})
            .gameObject();
    panel.getComponent<Image>()->raycastTarget = false;
    Text& line = ui.label(kTextObj, panel, {.size = {740, 60}},
                          {.text = "", .fontSize = 26, .color = {1, 0.92f, 0.5f, 1}});
    line.raycastTarget = false;
    line.gameObject().addComponent<game::TypeWriterEffect>().delay = kTypeDelay;
    t.TextObj = &line.gameObject();

    // The pictures sit where the HUD has its controls (see the rig's HUD layout).
    Image& stick = ring(ui, "TutorialObjs_0", canvasObj,
                        {.anchor = ui::kBottomLeft, .size = {240, 240}, .pos = {170, 150}});
    hintAnimator(stick.gameObject(), "MoveTheJoystick");
    stick.gameObject().setActive(false);
    Image& hand = ring(ui, "TutorialObjs_1", canvasObj,
                       {.anchor = ui::kBottomRight, .size = {200, 200}, .pos = {-520, 330}});
    hintAnimator(hand.gameObject(), "PointingHand");
    hand.gameObject().setActive(false);
    // The settings rings lie over the HUD's settings control, which takes the presses.
    GameObject* settingHints[2] = {};
    for (int i : {5, 7}) {
        Image& img = ring(ui, "TutorialObjs_" + std::to_string(i), canvasObj,
                          {.anchor = ui::kTopRight, .size = {84, 84}, .pos = {-52, -52}});
        hintAnimator(img.gameObject(), "Pulse");
        settingHints[i == 5 ? 0 : 1] = &img.gameObject();
    }
    // The second visit lights the ring inside, which its release leaves red.
    ring(ui, "Light", *settingHints[1], {.size = {60, 60}});
    t.TutorialObjs.resize(TutorialHandling::kHints);
    t.TutorialObjs[0] = &stick.gameObject();
    t.TutorialObjs[1] = &hand.gameObject();
    t.TutorialObjs[5] = settingHints[0];
    t.TutorialObjs[7] = settingHints[1];
    canvasObj.setActive(false);  // the briefing's end shows it
    return canvasObj;
}

/// The hints that are the HUD's own controls, each given a pulse; the sensitivity ring goes
/// on the settings panel, so that it shows while the panel is open.
void hudHints(Scene& s, TutorialHandling& t, const rig::RigHud& hud, const dog::DogRig& dogRig) {
    GameObject* controls = hud.touchControls;
    // The tutorial colours a touch button's normal tint red, then white: the button's own
    // translucency moves into its picture, so that white leaves it as it was.
    auto touch = [&](int i, std::string_view name) {
        GameObject* g = controls ? controls->findChild(name) : nullptr;
        auto* button = g ? g->getComponent<TouchButton>() : nullptr;
        auto* image = g ? g->getComponent<Image>() : nullptr;
        if (button && image) {
            image->color = button->normalColor;
            button->normalColor = Color::white();
        }
        if (g) hintAnimator(*g, "Pulse");
        t.TutorialObjs[size_t(i)] = g;
    };
    touch(2, "FireButton");
    touch(3, "ZoomButton");
    touch(4, "NextWeaponButton");
    touch(9, "JumpButton");
    const std::pair<int, GameObject*> buttons[] = {
        {8, hud.grenadeButton}, {10, hud.runButton}, {11, dogRig.button}};
    for (auto [i, g] : buttons) {
        if (g) hintAnimator(*g, "Pulse");
        t.TutorialObjs[size_t(i)] = g;
    }
    GameObject* settings = hud.canvas ? hud.canvas->findChild(rig::kSettingsPanel) : nullptr;
    if (!settings) return;
    ui::UiBuilder ui(s);
    Image& knob = ring(ui, "TutorialObjs_6", *settings, {.size = {120, 120}});
    hintAnimator(knob.gameObject(), "Pulse");
    t.TutorialObjs[6] = &knob.gameObject();
}

}  // namespace

TutorialHandling& buildTutorialMission(Scene& s, GameObject& root, const rig::PlayerRig& player,
                                       const rig::RigHud& hud, const dog::DogRig& dogRig,
                                       const GameObject& enemyTemplate) {
    // The run/walk control's move takes the player to the dog step's place.
    if (auto* mover =
            player.mover ? player.mover->getComponent<game::MovePlayerAndCamera>() : nullptr) {
        GameObject& to = s.create(kMovePos);
        to.transform().setPosition(kPlaceFeet);
        mover->movePos = &to;
    }
    GameObject& tutorialObj = s.create(kTutorial, &root);
    auto& t = tutorialObj.addComponent<TutorialHandling>();
    tutorialObj.addComponent<game::Localize>();  // the steps' texts are looked up through it
    // A key missing from the language keeps its entry: the key itself.
    t.Text.assign(TutorialHandling::kStepKeys.begin(), TutorialHandling::kStepKeys.end());
    t.DogIsInGame = true;
    t.FPSCam = player.camera;
    t.ParentTutorialObj = &tutorialUi(s, tutorialObj, t);
    hudHints(s, t, hud, dogRig);

    GameObject& enemy = soldiers::placeSoldier(s, enemyTemplate, kEnemyForDogAttack, kEnemyAt,
                                               kEnemyAt + Vec3{0, 0, 1});
    enemy.setActive(false);  // the dog step brings it
    t.EnemyForDogAttack = &enemy;
    return t;
}

void buildTutorialCourse(Scene& s) {
    game::TempGameManager::CutsceneOver = false;  // no director here: the course starts briefed
    course(s);
    rig::RigHud hud;
    const rig::PlayerRig player = soldiers::placePlayer(s, kStartFeet, 0, true, &hud);
    const dog::DogRig dogRig = dog::addDogRig(s, player, hud, kDogsAt);
    rig::addObjectPool(s);  // the grenades' projectiles
    GameObject& root = s.create(kMissionRoot);
    const GameObject& templ = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    TutorialHandling& t = buildTutorialMission(s, root, player, hud, dogRig, templ);
    missions::addBriefing(s, {.root = &root}, {kBriefingLine}, {hud.touchControls});
    missions::addLevelEnd(s, {hud.canvas, t.ParentTutorialObj.get()});
}

void registerTutorialCourse(SceneRegistry& registry) {
    registry.add(kTutorialCourse, buildTutorialCourse);
}

}  // namespace content::tutorial
