/*
 * Builds a playable machine-gun post from primitives and wires its parts together by pointer,
 * either as a whole test field with buildGunnerPost() or as a movable kit with buildMountedGun().
 * Both run the same private builders in the same order: gun() makes the turret and its handles,
 * gunner() and camera() attach to those handles, and hud() supplies the controls that the mode
 * object gets together with the camera. The field adds targets and a mission, which take the HUD's
 * text, its car bar and the gun object. Builders that need another's result take it as a
 * parameter, so the call order matters.
 */
#include "content/gunner/GunnerPost.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "combat/BulletCasing_Destroyer.h"
#include "combat/CombatNames.h"
#include "combat/CoolDownImageMachineGun.h"
#include "combat/DeactiveObjWhenMountedMachineGun.h"
#include "combat/FireMachineGun.h"
#include "combat/IKControlS.h"
#include "combat/MachineGunCharacterAnimationHandling.h"
#include "combat/RagdollEnable.h"
#include "combat/TurretAimDriver.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "content/audio/SynthClips.h"
#include "content/gunner/GunnerLook.h"
#include "content/look/SurfaceTextures.h"
#include "content/shell/ShellAudio.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/SoldierModel.h"
#include "content/soldiers/YardKit.h"
#include "content/ui/UiBuilder.h"
#include "enemies/AIVehicle.h"
#include "enemies/CarHealth.h"
#include "enemies/CharacterStats.h"
#include "enemies/DestroyTank.h"
#include "enemies/Turret.h"
#include "enemies/VehicleControl.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Curve.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchButton.h"
#include "engine/ui/TouchLookPad.h"
#include "missions/EnemyCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "missions/ModelDestroy.h"
#include "shell/SoundEffectsHelper.h"

namespace content::gunner {

namespace {

using namespace engine;

constexpr float kFieldSize = 180;     ///< m across the field
// Longer than the 0.08 s recoil and the 0.05 s muzzle flash, so at this rate both have run out
// before the next shot begins. Below 0.08 s the kick would no longer finish between shots.
constexpr float kFireRate = 0.1f;     ///< s between shots
constexpr float kHeatSpeed = 1;       ///< heat-bar fill a second
constexpr float kRecoil = 0.08f;      ///< m the barrels kick back
constexpr float kRecoilTime = 0.08f;  ///< s
// Used for the bags and for the front wall's collider, so the visible ring and the part that
// blocks stay in line when the radius changes.
constexpr float kNestRadius = 2.4f;   ///< m from the gun to the sandbags' middle
constexpr int kNestBags = 16;
constexpr float kCarMass = 1200;  ///< kg
constexpr int kGunnerLayer = 1;   ///< the gunner character's layer; the aim ray skips it
/// Over the gunner's right shoulder, level: the gun's line ahead passes through the target.
constexpr Vec3 kCameraAt{0.9f, 2.35f, -2.8f};
/// The aim ray skips the gunner, the sight spheres and the casings.
constexpr uint32_t kAimMask = PhysicsWorld::kAllLayers & ~(1u << kGunnerLayer) &
                              ~(1u << game::layer::kIgnoreRaycast) & ~(1u << game::layer::kShell);

constexpr Color kSandbag{0.62f, 0.55f, 0.4f, 1};
constexpr Color kGunMetal{0.18f, 0.19f, 0.2f, 1};
constexpr Color kOlive{0.3f, 0.34f, 0.2f, 1};
constexpr Color kFuel{0.7f, 0.2f, 0.12f, 1};
constexpr Color kWreck{0.12f, 0.11f, 0.1f, 1};
constexpr Color kCarPaint{0.2f, 0.3f, 0.45f, 1};

/// A shape without a collider, tinted, under `parent`.
GameObject& shape(Scene& s, const std::string& name, GameObject* parent, PrimitiveType type,
                  const Vec3& at, const Vec3& size, const Color& color, const Vec3& euler = {}) {
    // Place, turn and scale are local to the parent, so a parent that is itself scaled stretches
    // its children. That is why composite objects here hang their parts under an unscaled node.
    // With a null parent the values are world values.
    GameObject& g = s.create(name, parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalEulerAngles(euler);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(type).material().color = color;
    return g;
}

/// A box with its collider on `layer`, tinted.
GameObject& solid(Scene& s, const std::string& name, GameObject* parent, const Vec3& at,
                  const Vec3& size, const Color& color, int layer = 0) {
    GameObject& g = shape(s, name, parent, PrimitiveType::Box, at, size, color);
    g.setLayer(layer);
    // The collider gets no size of its own: the object's scale gives it the box's dimensions, so
    // mesh and collider cannot drift apart.
    g.addComponent<BoxCollider>();
    return g;
}

/// A ring of sandbags round the gun, open at the back for the gunner.
GameObject& nest(Scene& s) {
    GameObject& ring = s.create("Nest");
    ring.setTag(std::string(game::tag::kSand));
    for (int i = 0; i < kNestBags; ++i) {
        // Spreads the bags over a 300 degree arc and takes the middle of each 18.75 degree step:
        // bag 0 stands at -140.6, bag 15 at +140.6. That leaves 78.75 degrees free between the
        // last two bag centres, around -Z where the gunner stands. With 0 degrees at +Z, x is the
        // sine and z the cosine.
        const float a = (float(i) + 0.5f) / kNestBags * 300.0f - 150.0f;  // degrees from +Z
        const float r = a * mathf::kDeg2Rad;
        // Two courses at heights 0.25 and 0.7, so the ring has 32 bags. They overlap in height and
        // are not staggered against each other.
        for (int course = 0; course < 2; ++course) {
            GameObject& bag = shape(s, "Bag", &ring, PrimitiveType::Capsule,
                                    {std::sin(r) * kNestRadius, 0.25f + 0.45f * float(course),
                                     std::cos(r) * kNestRadius},
                                    {0.45f, 0.55f, 0.5f}, kSandbag, {0, a + 90, 90});
            bag.setTag(std::string(game::tag::kSand));
        }
    }
    // The bags have no colliders, so this one box in front is all of the nest that blocks. It
    // reaches from the ground to 0.9, x -1.75 to 1.75 and z 2.1 to 2.7, below the barrels' pivot
    // at 1.37, so a level shot passes over it.
    auto& wall = ring.addComponent<BoxCollider>();
    wall.setCenter({0, 0.45f, kNestRadius});
    wall.setSize({3.5f, 0.9f, 0.6f});
    return ring;
}

// A controller with a rest state that has no clip and a kick state, named by TurretFiring's own
// constants so that it can address them. The kick runs from 0 to -0.08 m at 0.04 s and back to 0
// at 0.08 s.
std::shared_ptr<AnimatorController> recoilController() {
    auto kick = std::make_shared<AnimationClip>("Kick");
    Curve back;
    back.addKey({0, 0});
    back.addKey({kRecoilTime / 2, -kRecoil});
    back.addKey({kRecoilTime, 0});
    // The empty path means the animated object itself. The curve writes an absolute local z that
    // starts and ends at 0, so the object carrying the Animator has to rest at local z 0 or it
    // would jump when the kick starts.
    kick->addCurve("", "localPosition.z", back);
    auto controller = std::make_shared<AnimatorController>("Recoil");
    AnimatorLayer& layer = controller->addLayer("Base");
    layer.addState(std::string(game::TurretFiring::kIdleState));
    layer.addState(std::string(game::TurretFiring::kRecoilState), kick);
    return controller;
}

// Handles to what gun() built, for the builders that come after it. gun() sets all five, so
// gunner() and camera() use them without a null check.
struct Gun {
    GameObject* tripod = nullptr;
    GameObject* gun = nullptr;
    GameObject* grip = nullptr;  ///< the gunner's hands hold it
    game::TurretRotation* rotation = nullptr;
    game::TurretFiring* firing = nullptr;
};

// Builds the turret as nested nodes, each with one kind of motion: the base and the barrels for
// the aim, "Kick" below them for the recoil. The tripod is a separate object beside the gun, so it
// takes no part in either. Casings are loose objects too, since they fly off as rigid bodies.
Gun gun(Scene& s) {
    Gun g;
    g.tripod = &shape(s, "Tripod", nullptr, PrimitiveType::Cylinder, {0, 0.6f, 0},
                      {0.12f, 0.6f, 0.12f}, kGunMetal);
    g.gun = &s.create(std::string(kGun));
    g.gun->transform().setPosition(kGunAt);
    g.gun->addComponent<game::CharacterStats>();  // whom the soldiers it alerts hunt
    GameObject& base = s.create(std::string(game::TurretRotation::kBaseName), g.gun);
    shape(s, "Cradle", &base, PrimitiveType::Box, {0, 0.05f, 0}, {0.3f, 0.2f, 0.35f}, kGunMetal);
    GameObject& barrels = s.create(std::string(game::TurretRotation::kBarrelsName), &base);
    barrels.transform().setLocalPosition({0, 0.12f, 0});
    // The recoil needs its own node between the barrels and their meshes: the animation writes
    // this node's position and leaves the barrels' transform to the aim. Meshes hang under it, so
    // they kick.
    GameObject& kick = s.create("Kick", &barrels);
    shape(s, "Receiver", &kick, PrimitiveType::Box, {0, 0, 0.1f}, {0.18f, 0.2f, 0.6f}, kGunMetal);
    shape(s, "Barrel", &kick, PrimitiveType::Cylinder, {0, 0.02f, 0.95f}, {0.06f, 0.55f, 0.06f},
          kGunMetal, {90, 0, 0});
    shape(s, "Ammo Box", &kick, PrimitiveType::Box, {-0.18f, -0.05f, 0.1f}, {0.14f, 0.16f, 0.24f},
          kOlive);
    kick.addComponent<Animator>().setRuntimeAnimatorController(recoilController());
    // Under the barrels and not under the kick node, so the gunner's hands follow the aim but do
    // not shake with each shot. The case spawn below hangs there for the same effect.
    g.grip = &s.create("Grip", &barrels);
    g.grip->transform().setLocalPosition({0, -0.02f, -0.3f});

    g.rotation = &g.gun->addComponent<game::TurretRotation>();
    // Finds the base and the barrels by the names given above, so it has to come after both nodes
    // are created, and they have to keep TurretRotation's names.
    g.rotation->AutoPopulateBaseAndBarrels();
    g.rotation->limitTraverse = true;
    g.rotation->turnRate = 60;
    g.rotation->layerMask = kAimMask;
    g.firing = &g.gun->addComponent<game::TurretFiring>();
    g.firing->fireRate = kFireRate;
    g.firing->RecoilAnimationObj = &kick;
    // The kick node is passed as the barrels, so the flash at the muzzle moves back with the
    // recoil as well as with the aim.
    addGunEffects(s, *g.firing, kick, {0, 0.02f, 1.55f});

    GameObject& spawn = s.create("Case Spawn", &barrels);
    spawn.transform().setLocalPosition({0.15f, 0, 0.1f});
    g.firing->caseSpawn = &spawn;
    // The casings are made up front, as many as TurretFiring's count, and handed over as a list.
    // They lie on the shell layer, which kAimMask leaves out, so a flying case cannot catch the
    // aim ray.
    for (size_t i = 0; i < game::TurretFiring::kCasings; ++i) {
        GameObject& c = shape(s, "Casing " + std::to_string(i), nullptr, PrimitiveType::Cylinder,
                              {}, {0.03f, 0.04f, 0.03f}, {0.8f, 0.62f, 0.25f, 1});
        c.setLayer(game::layer::kShell);
        c.addComponent<CapsuleCollider>();
        c.addComponent<Rigidbody>().setMass(0.02f);
        c.addComponent<game::BulletCasing_Destroyer>();
        g.firing->BulletCasing.emplace_back(&c);
    }
    return g;
}

/// The gunner's fall when the player dies at the gun: back from the grip onto the ground.
std::shared_ptr<AnimationClip> gunnerDeath() {
    // The last keys lie at 1.0 s in a 1.1 s clip: the body lies still for the final 0.1 s, and
    // ClampForever then holds that pose instead of returning to the first one.
    constexpr float kLength = 1.1f, kMid = 0.5f, kEnd = 1.0f;
    auto c = std::make_shared<AnimationClip>("GunnerDeath", kLength, WrapMode::ClampForever);
    auto keys = [](float from, float mid, float to) {
        return Curve({{0, from}, {kMid, mid}, {kEnd, to}});
    };
    // The hips start at the model's own standing height so that the fall begins without a jump.
    // They drop 0.35 while leaning back 18 degrees, then end 0.14 above the ground, 0.6 m further
    // back and nearly flat at -88 degrees.
    const float hips = soldiers::kHipsHeight;
    c->addCurve("Hips", "localPosition.y", keys(hips, hips - 0.35f, 0.14f));
    c->addCurve("Hips", "localPosition.z", keys(0, -0.2f, -0.6f));
    c->addCurve("Hips", "localEulerAngles.x", keys(0, -18, -88));
    // Each path spells out the chain of bones from the animated body down, so it has to match the
    // soldier model's hierarchy. The knees bend most at 0.5 s and are nearly straight again at the
    // end, which makes the fall look like a collapse and not a tipping board.
    c->addCurve("Hips/LeftUpperLeg", "localEulerAngles.x", keys(0, -50, -8));
    c->addCurve("Hips/LeftUpperLeg/LeftLowerLeg", "localEulerAngles.x", keys(0, 80, 12));
    c->addCurve("Hips/RightUpperLeg/RightLowerLeg", "localEulerAngles.x", keys(0, 40, 5));
    c->addCurve("Hips/Spine/Chest/LeftShoulder/LeftUpperArm", "localEulerAngles.z",
                keys(0, -30, -75));
    c->addCurve("Hips/Spine/Chest/RightShoulder/RightUpperArm", "localEulerAngles.z",
                keys(0, 30, 80));
    return c;
}

/// The gunner behind the gun: a friendly mannequin on layer 1 whose hands hold the grip.
GameObject& gunner(Scene& s, const Gun& g) {
    // The root carries the place and the body below it carries the animation, so the death clip
    // can move the hips without moving the root. Both are put on the gunner's layer because the
    // aim ray starts behind him and would otherwise meet his back.
    GameObject& root = s.create("Gunner");
    root.setLayer(kGunnerLayer);
    root.transform().setPosition({0, 0, -0.75f});
    GameObject& model = soldiers::addBody(s, root, soldiers::Side::Friendly);
    model.setLayer(kGunnerLayer);
    auto controller = std::make_shared<AnimatorController>("Gunner");
    AnimatorLayer& base = controller->addLayer("Base");
    base.addState("Hold");
    base.addState(std::string(game::anim::kDeath), gunnerDeath());  // the death plays it
    // Lets IKControlS place the hands and the gaze on top of this layer's pose. "Hold" has no
    // clip, so the grip on the gun comes from the IK targets set below.
    base.ikPass = true;
    AnimatorLayer& aside = controller->addLayer("Turned", 0);
    aside.addState("Aside");
    // addBody() supplies this Animator, and it is used without a null check, so the body has to
    // exist before this point.
    auto* animator = model.getComponent<Animator>();
    animator->setRuntimeAnimatorController(controller);
    auto& ik = model.addComponent<game::IKControlS>();
    ik.animator = animator;
    ik.ikActive = true;
    ik.rightHandObj = g.grip;
    ik.leftHandObj = g.grip;
    ik.lookObj = &s.create("Gunner Look", g.gun);
    ik.lookObj->transform().setLocalPosition({0, 0, 20});
    model.addComponent<game::MachineGunCharacterAnimationHandling>();
    // The turret was built before its gunner, so the link from it to him is closed here.
    g.rotation->Player = &root;
    return root;
}

/// The look-pad camera behind the gunner, with the aim driver the mode switches on.
GameObject& camera(Scene& s, const Gun& g) {
    // A free object and not a child of the gun: the gun follows the camera, and a camera hanging
    // on the gun would be turned by its own result. It starts unrotated, looking along +Z.
    // GunnerLook records the rotation it finds in start() and measures its arc from there.
    GameObject& cam = s.create("Look Camera");
    cam.setTag(std::string(Camera::kMainCameraTag));
    cam.transform().setPosition(kCameraAt);
    cam.addComponent<Camera>().fieldOfView = 55;
    cam.addComponent<AudioListener>();
    cam.addComponent<GunnerLook>();
    auto& driver = cam.addComponent<game::TurretAimDriver>();
    driver.turret = g.rotation;
    // The aim stays off until the mode takes over, in step with the gunner HUD, which also starts
    // hidden.
    driver.setEnabled(false);
    return cam;
}

// Handles into the finished HUD, all set by hud(). The car bar is for car() and the counter text
// for mission(), so hud() has to run before both.
struct Hud {
    GameObject* canvas = nullptr;
    GameObject* gunnerHud = nullptr;
    Text* enemyLeft = nullptr;
    Image* carBar = nullptr;
};

// Splits the screen in two: the look pad, Fire button and heat bar sit under "Gunner HUD", which
// starts inactive and transparent, while the enemy count and the car's bar sit on the canvas
// itself and show regardless of the mode.
Hud hud(Scene& s) {
    ui::UiBuilder ui(s);
    GameObject& canvas = ui.canvas("HUD");
    Hud h;
    h.canvas = &canvas;
    h.gunnerHud = &ui.fill("Gunner HUD", canvas);
    h.gunnerHud->addComponent<CanvasGroup>().alpha = 0;
    h.gunnerHud->setActive(false);

    GameObject& look = ui.fill("LookPad", *h.gunnerHud);
    // Moves the pad's left edge to 30 % of the width, so drags in the left part of the screen do
    // not turn the camera. The image is fully clear and leaves the view free.
    look.getComponent<RectTransform>()->anchorMin = {0.3f, 0};
    look.addComponent<Image>().color = Color::clear();
    look.addComponent<TouchLookPad>().sensitivityKey = game::pref::kAim;

    Image& fire = ui.image(std::string(kFireButton), *h.gunnerHud,
                           {.anchor = ui::kBottomRight,
                            .size = {160, 160},
                            .pos = {-60, 60},
                            .pivot = ui::kBottomRight},
                           {0.7f, 0.2f, 0.15f, 0.8f});
    auto& button = fire.gameObject().addComponent<TouchButton>();
    // Two constants share the name kFireButton: this one, from FireMachineGun, is the input button
    // the press is reported as, while the unqualified one above names the UI object.
    button.buttonName = std::string(game::FireMachineGun::kFireButton);
    button.normalColor = {0.7f, 0.2f, 0.15f, 0.8f};
    button.pressedColor = {1, 0.35f, 0.2f, 1};
    ui.label("Label", fire.gameObject(), {.text = "FIRE", .fontSize = 34});

    addHeatBar(s, *h.gunnerHud);

    Text& label = ui.label("EnemyLeftLabel", canvas,
                           {.anchor = ui::kTopLeft, .size = {220, 40}, .pos = {140, -40}},
                           {.text = game::EnemyCount::kLabel, .fontSize = 28});
    // The starting text matches the soldiers that posts() places, three from kPosts and the far
    // one. A change in their number means changing this text and kSoldiers too.
    h.enemyLeft = &ui.label("EnemyLeft", label.gameObject(),
                            {.anchor = {1, 0.5f}, .size = {60, 40}, .pos = {30, 0}},
                            {.text = "4", .fontSize = 28});
    ui.image("CarBack", canvas, {.anchor = ui::kTopLeft, .size = {204, 16}, .pos = {130, -90}},
             {0.1f, 0.1f, 0.1f, 0.6f});
    h.carBar = &ui.image("CarHealth", canvas,
                         {.anchor = ui::kTopLeft, .size = {200, 12}, .pos = {130, -90}},
                         {0.3f, 0.85f, 0.3f, 1});
    h.carBar->type = ImageType::Filled;
    h.carBar->fillMethod = FillMethod::Horizontal;
    return h;
}

/// "GunnerTarget", the fuel tank's body, on the objective models' layer under its model.
void target(Scene& s) {
    GameObject& model = s.create(std::string(kTargetModel));
    model.transform().setPosition(kTargetAt);
    GameObject& body = solid(s, std::string(kTarget), &model, {0, 1.5f, 0}, {3, 3, 3}, kFuel,
                             game::layer::kObjectiveModel);
    body.setTag(std::string(game::tag::kMetal));
    // A child of the scaled body, so its numbers are fractions of 3 m: 1.01 gives 3.03 m, just
    // proud of the faces so that the two surfaces do not flicker, and 0.2 puts it 0.6 m above the
    // body's middle.
    shape(s, "Stripe", &body, PrimitiveType::Box, {0, 0.2f, 0}, {1.01f, 0.15f, 1.01f},
          {0.9f, 0.85f, 0.2f, 1});
    // The wreck is a sibling of the body, so it can show whether or not the body is still active,
    // and it is unscaled, so the hulk and the fire use plain metres.
    GameObject& wreck = s.create(std::string(kTargetWreck), &model);
    shape(s, "Hulk", &wreck, PrimitiveType::Box, {0, 0.6f, 0}, {3.2f, 1.2f, 2.6f}, kWreck,
          {0, 0, 8});
    GameObject& fire = s.create("Fire", &wreck);
    fire.transform().setLocalPosition({0, 1.2f, 0});
    auto& flames = fire.addComponent<ParticleSystem>();
    flames.startLifetime = 0.9f;
    flames.startSpeed = 2;
    flames.startSize = 1.2f;
    flames.startColor = {1, 0.45f, 0.1f, 1};
    flames.rateOverTime = 40;
    wreck.setActive(false);
    // Switched off separately from the wreck it hangs on: showing the wreck alone does not light
    // the fire, and the fire shows only while the wreck is active too.
    fire.setActive(false);
    auto& destroy = model.addComponent<game::ModelDestroy>();
    destroy.DestroyBody = &wreck;
    destroy.Fire = &fire;
}

/// The soldiers, children of the counter (which counts its children), facing the gun.
void posts(Scene& s, GameObject& counter) {
    // The template stays outside the counter. If it were a child, the counter would count five
    // soldiers instead of four.
    GameObject& enemy = soldiers::buildSoldierTemplate(s, soldiers::Side::Enemy);
    int n = 1;
    for (const Vec3& at : kPosts) {
        GameObject& g =
            soldiers::placeSoldier(s, enemy, "Post" + std::to_string(n++), at, {0, 0, 0});
        // Soldiers are placed in world space first and parented afterwards with their world place
        // kept, so kPosts holds plain field coordinates.
        g.setParent(&counter, true);
    }
    // He stands apart from the others: sqrt(35.55² + 18.33²) is 40 m from the gun, and with 48.33
    // m in z it is 60 m from the tank, while the three posts are 11 to 14 m from it. He is turned
    // to the tank and not to the gun.
    GameObject& far = soldiers::placeSoldier(s, enemy, "PostFar", kPostFar, kTargetAt);
    far.setParent(&counter, true);
}

// The root stays unscaled and holds the collider and the rigid body, so the painted parts are
// given in metres and move with it. It stands 0.8 up because its origin is the middle of the body,
// not the wheels.
void car(Scene& s, Image& bar) {
    GameObject& car = s.create(std::string(kCar));
    car.setLayer(game::layer::kCar);
    car.setTag(std::string(game::tag::kMetal));
    car.transform().setPosition(kCarAt + Vec3{0, 0.8f, 0});
    car.transform().setRotation(Quat::euler(0, 70, 0));
    auto& box = car.addComponent<BoxCollider>();
    box.setSize({2, 1.2f, 4.2f});
    car.addComponent<Rigidbody>().setMass(kCarMass);
    shape(s, "Body", &car, PrimitiveType::Box, {0, 0, 0}, {2, 0.8f, 4.2f}, kCarPaint);
    GameObject& cabin =
        shape(s, "Cabin", &car, PrimitiveType::Box, {0, 0.65f, -0.3f}, {1.8f, 0.6f, 2}, kCarPaint);
    // The index picks the corner: odd is right, even is left, and the first two are in front. So 0
    // is front left, 1 front right, 2 rear left and 3 rear right.
    for (int i = 0; i < 4; ++i)
        shape(s, "Wheel", &car, PrimitiveType::Cylinder,
              {i % 2 ? 1.0f : -1.0f, -0.4f, i < 2 ? 1.4f : -1.4f}, {0.7f, 0.15f, 0.7f},
              {0.08f, 0.08f, 0.08f, 1}, {0, 0, 90});
    auto& health = car.addComponent<game::CarHealth>();
    health.HealthBar = &bar;
    // The cabin and the wreck fill the same space, 1.8 by 2 m at z -0.3. The cabin is listed to be
    // switched off and the wreck starts hidden, so the one can stand in for the other.
    health.DeactiveObj = {&cabin};
    GameObject& wreck =
        shape(s, "Car Wreck", &car, PrimitiveType::Box, {0, 0.3f, -0.3f}, {1.8f, 0.4f, 2}, kWreck);
    wreck.setActive(false);
    car.addComponent<game::DestroyTank>().DestroyBody = &wreck;
    auto& driver = car.addComponent<game::AIVehicle>();
    car.addComponent<game::VehicleControl>().AIVScript = &driver;
}

/// A gunner figure: a capsule on `layer` that falls as a ragdoll when shot.
GameObject& gunnerFigure(Scene& s, std::string_view name, GameObject& parent, const Vec3& at,
                         int layer) {
    // The collider, the layer and the ragdoll switch sit on the unscaled root, and the tinted
    // capsule is a child for show, so resizing the figure does not alter what a shot hits.
    GameObject& g = s.create(std::string(name), &parent);
    g.setLayer(layer);
    g.transform().setLocalPosition(at);
    g.addComponent<CapsuleCollider>();
    g.addComponent<game::RagdollEnable>();
    shape(s, "Figure", &g, PrimitiveType::Capsule, {}, {0.5f, 0.9f, 0.5f}, kOlive);
    return g;
}

// Heights are stacked by hand: the truck's bed ends at 0.9 + 0.5 = 1.4 and its gunner's middle is
// 0.9 above that, at 2.3. The flak's mount ends at 0.8, where the seat is, with its gunner again
// 0.9 higher. Changing a base means moving its gunner.
void gunners(Scene& s) {
    GameObject& truck = s.create("Gun Truck");
    truck.transform().setPosition(kTruckAt);
    truck.transform().setRotation(Quat::euler(0, -110, 0));
    solid(s, "Bed", &truck, {0, 0.9f, 0}, {2.2f, 1, 4.5f}, kOlive);
    truck.addComponent<game::Turret>();
    GameObject& crew =
        gunnerFigure(s, kVehicleGunner, truck, {0, 2.3f, -0.8f}, game::layer::kVehicleGunner);
    // Its record only marks it counted by the gunners' counter: at 0 health the gun's
    // soldier row passes it on to the gunner row.
    crew.addComponent<game::CharacterStats>().health = 0;

    // The mount is scaled, so the barrel and the seat hang on the unscaled flak root beside it.
    // The seat node gives the gunner a parent of his own.
    GameObject& flak = s.create("Flak");
    flak.transform().setPosition(kFlakAt);
    flak.addComponent<game::Turret>();
    solid(s, "Mount", &flak, {0, 0.4f, 0}, {2, 0.8f, 2}, kGunMetal);
    shape(s, "Barrel", &flak, PrimitiveType::Cylinder, {0, 1.4f, 1}, {0.15f, 1.2f, 0.15f},
          kGunMetal, {-60, 0, 0});
    GameObject& seat = s.create("Seat", &flak);
    seat.transform().setLocalPosition({0.9f, 0.8f, -0.6f});
    gunnerFigure(s, kTurretGunner, seat, {0, 0.9f, 0}, game::layer::kTurretGunner);
}

void alertWall(Scene& s) {
    GameObject& wall =
        soldiers::yardBlock(s, std::string(kAlertWall), kAlertWallAt + Vec3{0, 0.5f, 0},
                            {4, 1, 0.8f}, kSandbag, "Sand", 20);
    wall.setLayer(game::layer::kAlertSurface);
}

// Ties the finished scene together, so it comes after the gun, the HUD and the soldiers. The
// counter component goes on the very object whose children are the soldiers.
void mission(Scene& s, GameObject& counterObj, const Hud& h, GameObject& gunObj) {
    soldiers::addLevelEnd(s);
    // The running kill-all controller without waves: the enemy manager ticks the soldiers
    // round the gun, and a kill may alert the soldiers near it.
    s.create("Mission")
        .addComponent<game::KillAllEnemies_EnemiesInstantiatingMission>()
        .ifMachineGunner = &gunObj;
    auto& count = counterObj.addComponent<game::EnemyCount>();
    count.KillAllEnemies = true;
    count.EnemyLeft = h.enemyLeft;
    GameObject& sound = s.create("SoundEffects");
    auto& source = sound.addComponent<AudioSource>();
    source.playOnAwake = false;
    auto& fx = sound.addComponent<game::SoundEffectsHelper>();
    fx.audioSource = &source;
    shell::fillSoundEffects(fx, s.engine().resources());
}

}  // namespace

// Runs the same builders as the field, then gathers their top-level objects under one root so that
// a mission can move the post as a unit. Move and turn the root before the camera's start():
// GunnerLook keeps the rotation it finds there and sets it again, with the drag added, at each
// later drag.
MountedGun buildMountedGun(Scene& s, const std::string& name) {
    MountedGun m;
    m.root = &s.create(name);
    const Gun g = gun(s);
    GameObject& crew = gunner(s, g);
    GameObject& cam = camera(s, g);
    const Hud h = hud(s);
    GameObject& trigger = s.create("Trigger");
    trigger.addComponent<game::FireMachineGun>();
    auto& mode = s.create("Gunner Mode").addComponent<game::DeactiveObjWhenMountedMachineGun>();
    mode.ActiveObjs = {h.gunnerHud, &cam};
    // The root stands at the origin: the parts keep the places they were built at.
    std::vector<GameObject*> parts = {g.tripod, g.gun, &crew, &cam, &trigger, &mode.gameObject()};
    // The casings are loose objects and would stay behind at the origin if left out. Entries that
    // no longer point to an object are skipped.
    for (const auto& casing : g.firing->BulletCasing)
        if (casing) parts.push_back(casing.get());
    for (GameObject* p : parts)
        p->setParent(m.root, true);
    m.gun = g.gun;
    m.gunner = &crew;
    // The IK component sits on the body below the gunner's root, so the search goes down from the
    // root. Without one, gunnerModel stays null, so a caller should check it.
    if (auto* ik = crew.getComponentInChildren<game::IKControlS>(true))
        m.gunnerModel = &ik->gameObject();
    m.camera = &cam;
    m.hud = h.canvas;
    m.controls = h.gunnerHud;
    m.enemyLeft = h.enemyLeft;
    return m;
}

// Also usable for guns built elsewhere: the sound goes on the object of `firing`, and the flash
// goes under whatever node is passed, with `muzzle` local to that node. Both start silent and are
// handed to `firing`, which replaces its muzzle list with this one flash.
void addGunEffects(Scene& s, game::TurretFiring& firing, GameObject& barrels, const Vec3& muzzle) {
    auto& sound = firing.gameObject().addComponent<AudioSource>();
    sound.playOnAwake = false;
    sound.clip = audio::SynthClips(s.engine().resources())
                     .get("shot", synth::shot, synth::Weapon::MachineGun);
    firing.GunSound = &sound;
    GameObject& flash = s.create("Muzzle Flash", &barrels);
    flash.transform().setLocalPosition(muzzle);
    auto& ps = flash.addComponent<ParticleSystem>();
    ps.playOnAwake = false;
    ps.looping = false;
    ps.duration = 0.05f;
    ps.startLifetime = 0.05f;
    ps.startSpeed = 0.5f;
    ps.startSize = 0.35f;
    ps.startColor = {1, 0.8f, 0.35f, 1};
    // With no steady rate, the single burst of four particles at time 0 is the whole flash. They
    // live 0.05 s and the system does not loop, so each play gives one short flash.
    ps.rateOverTime = 0;
    ps.bursts = {{0, 4}};
    firing.muzzle = {&ps};
}

// The dark back is 10 px wider and 8 px taller than the fill and comes first, so it frames the bar
// at any charge. The cooling component sits on the fill image it changes, and therefore hides and
// shows with `parent`.
Image& addHeatBar(Scene& s, GameObject& parent, float top) {
    ui::UiBuilder ui(s);
    ui.image("HeatBack", parent, {.anchor = ui::kTop, .size = {420, 26}, .pos = {0, top}},
             {0.1f, 0.1f, 0.1f, 0.6f});
    Image& heat =
        ui.image(std::string(kHeatBar), parent,
                 {.anchor = ui::kTop, .size = {410, 18}, .pos = {0, top}}, {0.95f, 0.55f, 0.1f, 1});
    heat.type = ImageType::Filled;
    heat.fillMethod = FillMethod::Horizontal;
    auto& cooling = heat.gameObject().addComponent<game::CoolDownImageMachineGun>();
    cooling.cooldownimage = &heat;
    cooling.speed = kHeatSpeed;
    ui.label("HeatLabel", parent, {.anchor = ui::kTop, .size = {100, 30}, .pos = {275, top}},
             {.text = "HEAT", .fontSize = 24});
    return heat;
}

// Gives callers outside this namespace the same nest as the field. The bags and the wall's box are
// all local to the returned ring, so moving the ring moves both.
GameObject& buildNest(Scene& s) {
    return nest(s);
}

// Builds the whole field from the ground up. The order follows the pointers: the gun before its
// gunner and camera, the HUD before the car that fills its bar, and the soldiers before the
// mission that counts them. Unlike the movable kit, the parts stay at the top level, where they
// were built round the origin.
void buildGunnerPost(Scene& s) {
    soldiers::buildYard(s, kFieldSize);
    soldiers::skipBriefing();
    nest(s);
    s.create("Trigger").addComponent<game::FireMachineGun>();
    const Gun g = gun(s);
    gunner(s, g);
    GameObject& cam = camera(s, g);
    const Hud h = hud(s);
    target(s);
    GameObject& counter = s.create(std::string(kEnemyCount));
    posts(s, counter);
    car(s, *h.carBar);
    gunners(s);
    alertWall(s);
    mission(s, counter, h, *g.gun);
    // Comes last because it needs both the gunner HUD and the camera to exist.
    auto& mode = s.create("Gunner Mode").addComponent<game::DeactiveObjWhenMountedMachineGun>();
    mode.ActiveObjs = {h.gunnerHud, &cam};
}

// Stores the builder under the scene's name without running it, so nothing is created until the
// scene is loaded.
void registerGunnerPost(SceneRegistry& registry) {
    registry.add(std::string(kScene), buildGunnerPost);
}

}  // namespace content::gunner
