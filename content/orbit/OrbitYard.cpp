/*
 * Builds a driving yard and the car rig that other scenes can reuse. The yard lays ground and
 * landmarks, makes the rig, puts a briefing over it and then hands the rig's parts to the dialogue
 * component, which switches them on when the briefing ends. The on-screen controls are tied to the
 * van and the camera only by axis names, so both ends must use the same constants. A scene that
 * moves the car after making the rig has to place the orbit camera again.
 */
#include "content/orbit/OrbitYard.h"

#include <string>

#include "combat/TurretRotation.h"
#include "content/machines/Car.h"
#include "content/machines/RoadKit.h"
#include "content/missions/MissionBriefing.h"
#include "content/rig/RigAssets.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/VehicleControl.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/WheelCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TouchAxisButton.h"
#include "engine/ui/TouchLookPad.h"
#include "engine/ui/VirtualJoystick.h"
#include "missions/BasicCameraController.h"
#include "missions/DialogueHandling.h"
#include "missions/MissionNames.h"
#include "missions/TempGameManager.h"

namespace content::orbit {

namespace {

using namespace engine;
using ui::Place;
using ui::UiBuilder;

constexpr Color kPlayerPaint{0.3f, 0.38f, 0.2f, 1};  ///< olive
constexpr Color kEnemyPaint{0.45f, 0.4f, 0.3f, 1};   ///< sand
constexpr Color kGunMetal{0.18f, 0.19f, 0.2f, 1};
/// The controls' own colour (the briefing's end gives them alpha 1) and the tints of a press.
constexpr Color kControl{0.24f, 0.29f, 0.19f, 1};
constexpr Color kIdle = Color::white(), kHeld{0.65f, 0.65f, 0.65f, 1};

/// Landmarks to orbit round: crates, a rock and a road, so turning and zooming read.
void landmarks(Scene& s) {
    machines::road(s, "Road", {0, 0, 30}, {8, 120});
    // In each entry the centre's y is half the height, so the block stands on y 0: Crate_1 is 1.5
    // high and centred at 0.75. Keep the two in step when resizing.
    struct Block {
        const char* name;
        Vec3 centre, size;
        Color color;
        const char* tag;
    } const blocks[] = {
        {"Crate_1", {-9, 0.75f, 6}, {1.5f, 1.5f, 1.5f}, {0.55f, 0.4f, 0.24f, 1}, "Wood"},
        {"Crate_2", {-9, 0.6f, 8}, {1.2f, 1.2f, 1.2f}, {0.5f, 0.37f, 0.22f, 1}, "Wood"},
        {"Rock", {12, 1.2f, -4}, {4, 2.4f, 3}, {0.5f, 0.5f, 0.48f, 1}, "Stone"},
        {"Barrier", {-6, 0.5f, 25}, {0.5f, 1, 6}, {0.7f, 0.7f, 0.68f, 1}, "Stone"},
        {"Shed", {16, 1.5f, 30}, {5, 3, 4}, {0.42f, 0.36f, 0.3f, 1}, "Wood"},
    };
    for (const Block& b : blocks)
        soldiers::yardBlock(s, b.name, b.centre, b.size, b.color, b.tag);
}

// Adds a visible box under a parent, with its position in the parent's space. It gets no collider,
// so it takes no part in physics.
GameObject& look(Scene& s, const char* name, GameObject& parent, const Vec3& at, const Vec3& size,
                 const Color& c) {
    GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = c;
    return g;
}

/// The player's van, driven by the move stick, with the turret on its roof.
GameObject& playerCar(Scene& s) {
    const machines::Car car = machines::buildCar(s, kPlayerCar, kPlayerPaint);
    auto& drive = car.root->addComponent<game::VehicleControl>();
    // The array order is front left, front right, rear left, rear right. A change of order in
    // buildCar would swap steered and driven wheels here without any error.
    drive.wheelFL = car.wheels[0];
    drive.wheelFR = car.wheels[1];
    drive.wheelRL = car.wheels[2];
    drive.wheelRR = car.wheels[3];
    // Only meshes are hung on this object and no TurretRotation, so handOver leaves
    // JeepLevelTurret unset for a rig used just as it is built.
    GameObject& turret = s.create(kTurret, car.root);
    turret.transform().setLocalPosition({0, machines::kBodyTop, -0.8f});
    look(s, "Base", turret, {0, 0.15f, 0}, {0.8f, 0.3f, 0.8f}, kGunMetal);
    // The barrel is 1.4 long and centred 0.7 ahead, so it runs from the turret's axis forward
    // rather than sticking out at both ends.
    look(s, "Barrel", turret, {0, 0.3f, 0.7f}, {0.12f, 0.12f, 1.4f}, kGunMetal);
    return *car.root;
}

void placeBehind(GameObject& camera, const GameObject& car) {
    // Only the car's yaw is used, so a car standing on a slope does not tilt the view. The camera
    // then backs off along its own line of sight: for a car at the origin facing +Z, 20 degrees
    // down and 12 m away put it at about y 4.1, z -11.3, with the car's origin in the centre of
    // the picture.
    const Quat view = Quat::euler(kOrbitPitch, car.transform().rotation().eulerAngles().y, 0);
    camera.transform().setPositionAndRotation(
        car.transform().position() - view * Vec3::forward() * kOrbitDistance, view);
}

game::BasicCameraController& orbitCamera(Scene& s, GameObject& car) {
    GameObject& g = s.create(kOrbitCamera);
    g.setTag(std::string(Camera::kMainCameraTag));
    g.addComponent<Camera>();
    placeBehind(g, car);
    auto& c = g.addComponent<game::BasicCameraController>();
    c.Target.Target = &car;  // unoffset: the van's own origin
    // The same distance placeBehind has just used, so the controller starts from where the camera
    // already stands. It has to lie within the zoom limits, here 6 to 30.
    c.DesiredDistance = kOrbitDistance;
    c.MinZoomDistance = kZoomMin;
    c.MaxZoomDistance = kZoomMax;
    c.EasyZandtInput.ZoomAxis = kZoomAxis;
    c.EasyZandtInput.ZoomRate = kZoomRate;
    c.Zoom.ZoomSpeed = kZoomRate;
    c.setEnabled(false);  // the briefing's end starts it
    return c;
}

/// A touch control at `place` of `parent` whose image shows idle and held.
Image& control(UiBuilder& ui, GameObject& parent, const char* name, const Place& place,
               const char* text, const std::shared_ptr<Texture>& dot) {
    Image& img = ui.image(name, parent, place, Color::white());
    img.sprite = dot;
    img.color = kControl;
    ui.label("Label", img.gameObject(), {.text = text, .fontSize = 24});
    return img;
}

// Ties a button to one axis and one signed value. Two buttons with the same axis and opposite
// values make a pair, as gas (1) and brake (-1) do on the throttle.
TouchAxisButton& axisButton(UiBuilder& ui, GameObject& parent, const char* name, const Place& place,
                            const char* text, const char* axis, float value,
                            const std::shared_ptr<Texture>& dot) {
    Image& img = control(ui, parent, name, place, text, dot);
    auto& b = img.gameObject().addComponent<TouchAxisButton>();
    b.axisName = axis;
    b.value = value;
    b.normalColor = kIdle;
    b.pressedColor = kHeld;
    return b;
}

/// The driving controls, faded out and untouchable until the briefing ends: gas and brake on
/// the right, left and right on the left, the steering wheel between, and the control choice.
GameObject& drivingControls(UiBuilder& ui, const std::shared_ptr<Texture>& dot) {
    GameObject& canvas = ui.canvas(kDrivingCanvas, 2);
    canvas.addComponent<GraphicRaycaster>();
    auto& group = canvas.addComponent<CanvasGroup>();
    // Alpha only hides the controls; the other two flags keep the unseen buttons from taking
    // touches during the briefing.
    group.alpha = 0;
    group.interactable = false;
    group.blocksRaycasts = false;
    using ui::kBottomLeft, ui::kBottomRight;
    const char* steer = game::VehicleControl::kSteerAxis;
    const char* throttle = game::VehicleControl::kThrottleAxis;
    axisButton(ui, canvas, "Gas", {kBottomRight, {130, 130}, {-90, 110}}, "GAS", throttle, 1, dot);
    axisButton(ui, canvas, "Brake", {kBottomRight, {110, 110}, {-240, 80}}, "BRAKE", throttle, -1,
               dot);
    // The two buttons are 140 apart and 110 wide, which leaves a gap of 30 between them.
    axisButton(ui, canvas, "Left", {kBottomLeft, {110, 110}, {90, 90}}, "<", steer, -1, dot);
    axisButton(ui, canvas, "Right", {kBottomLeft, {110, 110}, {230, 90}}, ">", steer, 1, dot);
    Image& wheel =
        control(ui, canvas, "Steering Wheel", {kBottomLeft, {170, 170}, {180, 260}}, "WHEEL", dot);
    // The wheel drives the same steering axis as the left and right buttons, so VehicleControl
    // need not know which of them the player uses.
    auto& stick = wheel.gameObject().addComponent<VirtualJoystick>();
    stick.horizontalAxis = steer;
    stick.verticalAxis.clear();  // a wheel only steers
    // Takes its name from DialogueHandling's own constant, so the two cannot drift apart. It
    // starts inactive.
    GameObject& choose = ui.box(std::string(game::DialogueHandling::kChooseYourControl), canvas,
                                {.anchor = ui::kTopLeft, .size = {300, 50}, .pos = {170, -40}});
    ui.image("Back", choose, {.size = {300, 50}}, ui::kPanel).raycastTarget = false;
    ui.label("Label", choose, {.text = "WHEEL OR BUTTONS", .fontSize = 22});
    choose.setActive(false);
    return canvas;
}

/// The touch layer: the look pad over the right half and the zoom buttons, hidden and
/// untouchable while the briefing runs.
GameObject& touchLayer(UiBuilder& ui, const std::shared_ptr<Texture>& dot) {
    GameObject& canvas = ui.canvas(kTouchCanvas, 1);
    canvas.addComponent<GraphicRaycaster>();
    // Left at its defaults here, unlike the group on the driving canvas; DialogueHandling receives
    // this canvas through handOver.
    canvas.addComponent<CanvasGroup>();
    GameObject& pad = ui.fill("LookPad", canvas);
    // Moves the pad's lower left corner to 40% of the width and 30% of the height, leaving the
    // left side and the bottom strip free for the driving controls.
    pad.getComponent<RectTransform>()->anchorMin = {0.4f, 0.3f};
    // Invisible but needed: the raycaster must have an image to hit for the pad to get touches.
    pad.addComponent<Image>().color = Color::clear();
    pad.addComponent<TouchLookPad>();
    using ui::kTopRight;
    // Zooming in is the negative direction because the axis works on the camera's distance: less
    // is closer.
    axisButton(ui, canvas, "ZoomIn", {kTopRight, {80, 80}, {-60, -140}}, "+", kZoomAxis, -1, dot);
    axisButton(ui, canvas, "ZoomOut", {kTopRight, {80, 80}, {-60, -240}}, "-", kZoomAxis, 1, dot);
    return canvas;
}

/// The HUD hidden while the briefing runs: the yard's title.
GameObject& hud(UiBuilder& ui) {
    GameObject& canvas = ui.canvas("HUD Canvas", 0);
    ui.label("Title", canvas, {.anchor = ui::kTopLeft, .size = {320, 40}, .pos = {170, -30}},
             {.text = "ORBIT YARD", .fontSize = 26, .color = ui::kAccent});
    return canvas;
}

/// Ahead on the road: the trigger zone and the enemy's jeep parked past it.
void enemyJeep(Scene& s) {
    GameObject& trigger = s.create("JeepTrigger");
    // The box is 3 high, so lifting it 1.5 puts its base on the ground. It is 8 wide like the road
    // and covers z 44 to 46, so a van that keeps to the road has to cross it.
    trigger.transform().setPosition(kJeepTrigger + Vec3{0, 1.5f, 0});
    auto& box = trigger.addComponent<BoxCollider>();
    box.setSize({8, 3, 2});
    box.setIsTrigger(true);
    const machines::Car jeep = machines::buildCar(s, "EnemyJeep", kEnemyPaint);
    // A yaw of 180 would face straight back along the road; 200 leaves the jeep facing the van's
    // start, slightly askew.
    jeep.root->transform().setPositionAndRotation(kEnemyJeep, Quat::euler(0, 200, 0));
}

void build(Scene& s) {
    machines::buildGround(s, 240, 260);
    // Without a chosen mission the yard briefs as the convoy mission.
    Prefs& prefs = s.engine().prefs();
    // Written only when the key is absent, so a mission chosen earlier is kept. It must come
    // before addBriefing, which needs the mission for its lines.
    if (!prefs.hasKey(game::pref::kLevelSelected))
        prefs.setInt(game::pref::kLevelSelected, kCarMission);
    // The flag is static and would otherwise keep the value an earlier scene left in it.
    game::TempGameManager::CutsceneOver = false;  // no director here: the yard starts briefed
    landmarks(s);
    enemyJeep(s);
    const CarRig rig = buildCarRig(s);

    UiBuilder ui(s);
    GameObject& hudCanvas = hud(ui);
    // One list of camera poses for each of the two briefing lines: the first line has two views,
    // the second has one.
    const std::vector<std::vector<missions::BriefingPose>> poses = {
        {{{8, 3, 9}, Quat::euler(12, 218, 0)}, {{-7, 2.2f, -6}, Quat::euler(10, 50, 0)}},
        {{{2, 4, 38}, Quat::euler(8, 170, 0)}},
    };
    const missions::Briefing b = missions::addBriefing(
        s, nullptr, nullptr, {"", ""}, {&hudCanvas, rig.driving}, poses, kDialogueCamera);
    // Comes last because it needs both the rig and the dialogue and camera that addBriefing
    // returns.
    handOver(*b.dialogue, rig, b.camera);
}

}  // namespace

CarRig buildCarRig(Scene& s) {
    CarRig rig;
    // The car has to come first: the turret is looked up among its children and the camera is
    // placed behind it. The rig holds plain pointers to objects the scene created, so it must not
    // be used after the scene is gone.
    rig.car = &playerCar(s);
    rig.turret = rig.car->findChild(kTurret);
    rig.camera = &orbitCamera(s, *rig.car);
    UiBuilder ui(s);
    // One texture serves the round controls of both canvases.
    const auto dot = rig::dotTexture(128);
    rig.touch = &touchLayer(ui, dot);
    rig.driving = &drivingControls(ui, dot);
    return rig;
}

void placeOrbitCamera(const CarRig& rig) {
    // A rig without a camera or a car is left as it is.
    if (rig.camera && rig.car) placeBehind(rig.camera->gameObject(), *rig.car);
}

// Only stores the pointers; nothing is switched on here. A null part is passed on as null, except
// the turret, whose field is then not touched.
void handOver(game::DialogueHandling& d, const CarRig& rig, GameObject* dialogueCamera) {
    d.TouchControlCanvas = rig.touch;
    d.JeepLevelDialogueCamera = dialogueCamera;
    // The briefing's end starts the roof gun's aim; a van without the gun has none to start.
    if (rig.turret && rig.turret->getComponent<game::TurretRotation>())
        d.JeepLevelTurret = rig.turret;
    // The rig keeps the controller, but the dialogue wants the object that carries it.
    d.JeepLevelBasicCamera = rig.camera ? &rig.camera->gameObject() : nullptr;
    d.DrivingControlCanvas = rig.driving;
}

void registerOrbitYard(SceneRegistry& registry) {
    registry.add(std::string(kOrbitYard), build);
}

}  // namespace content::orbit
