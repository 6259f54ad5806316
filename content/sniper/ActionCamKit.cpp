#include "content/sniper/ActionCamKit.h"

#include <memory>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/InputControl.h"
#include "combat/PathFollower.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothFollow.h"
#include "combat/bulletRotation.h"
#include "combat/camerSlowMo.h"
#include "content/audio/SynthClips.h"
#include "content/look/ShapePart.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/SplinePath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthOfField.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/MobileDepthOfField.h"
#include "engine/render/TrailRenderer.h"
#include "engine/ui/CanvasGroup.h"

namespace content::sniper {

namespace {

using namespace engine;

constexpr Color kBrass{0.78f, 0.6f, 0.25f, 1};
constexpr Color kGunmetal{0.18f, 0.19f, 0.2f, 1};
constexpr Color kStock{0.38f, 0.25f, 0.14f, 1};
constexpr float kBulletMass = 4;        ///< kg: the push of 80 gives 20 m/s² of game time
constexpr float kBulletRadius = 0.05f;  ///< m, its trigger
constexpr float kMaxFlight = 4;
constexpr float kFocus = 0.4f, kFocusRange = 6;  ///< m: sharp on the bullet while it rides ///< s
                                                 ///< of game time: about 160 m
// Where the rider sits behind the bullet, and the fly-in's course from over the shooter's right
// shoulder down to just behind the bullet's start (0.9 ahead of the eye), in the eye's space.
constexpr Vec3 kRiderSeat{0.1f, 0.04f, -0.35f};
const std::vector<Vec3> kFlyIn = {
    {1.1f, 0.6f, -1.2f}, {0.7f, 0.35f, -0.5f}, {0.3f, 0.12f, 0.15f}, {0.1f, 0.04f, 0.55f}};

/// The shooter's weapon as the fly-in shows it: a rifle held at the eye's right.
void weaponStandIn(Scene& s, GameObject& model) {
    GameObject& gun = s.create("Weapon", &model);
    gun.transform().setLocalPosition({0.18f, -0.16f, 0.35f});
    look::shapePart(s, "Receiver", gun, PrimitiveType::Box, {0, 0, 0}, {0.06f, 0.09f, 0.4f},
                    kGunmetal);
    GameObject& barrel = look::shapePart(s, "Barrel", gun, PrimitiveType::Cylinder,
                                         {0, 0.02f, 0.4f}, {0.025f, 0.2f, 0.025f}, kGunmetal);
    barrel.transform().setLocalEulerAngles({90, 0, 0});
    look::shapePart(s, "Stock", gun, PrimitiveType::Box, {0, -0.03f, -0.3f}, {0.05f, 0.12f, 0.25f},
                    kStock);
}

/// `Model_ActionCam`: the weapon and the fly-in's path beside it.
GameObject& actionModel(Scene& s, GameObject& eye, SplinePath*& path) {
    GameObject& model = s.create("Model_ActionCam", &eye);
    weaponStandIn(s, model);
    path = &s.create("Fly-in Path", &model).addComponent<SplinePath>();
    path->setPoints(kFlyIn);
    model.setActive(false);  // a shot shows it
    return model;
}

/// The fly-in view rides in the bullet, so that every shot flies it afresh: a follower that
/// has reached its path's end stays off.
game::PathFollower& flyInView(Scene& s, GameObject& bullet, SplinePath& path) {
    GameObject& view = s.create("Fly-in View", &bullet);
    auto& cam = view.addComponent<Camera>();
    cam.depth = kFlyInDepth;
    cam.nearClipPlane = 0.02f;
    auto& follower = view.addComponent<game::PathFollower>();
    follower.pathCreator = &path;
    follower.endOfPathInstruction = EndOfPathInstruction::Stop;
    follower.speed = path.length() / kFlyInTime;
    return follower;
}

/// The bullet camera's clip: it rides under the fly-in view, then draws over it once the
/// fly-in is over; its events reach camerSlowMo.
std::shared_ptr<AnimationClip> riderClip() {
    auto clip = std::make_shared<AnimationClip>("BulletCam", kFlyInTime, WrapMode::ClampForever);
    clip->addFieldCurve("", "Camera", "depth",
                        Curve({{0, kBulletCamDepth},
                               {kFlyInTime * 0.99f, kBulletCamDepth},
                               {kFlyInTime, kBulletCamTopDepth}}));
    clip->addEvent(0, "unparent");
    clip->addEvent(kFlyInTime, "delay");
    return clip;
}

void rider(Scene& s, GameObject& bullet, GameObject& spin) {
    GameObject& seat = s.create("Rider Seat", &bullet);
    seat.transform().setLocalPosition(kRiderSeat);
    GameObject& rider = s.create("Bullet Camera", &seat);
    auto& cam = rider.addComponent<Camera>();
    cam.depth = kBulletCamDepth;
    cam.nearClipPlane = 0.02f;
    rider.addComponent<AudioListener>();
    // From the path's end: the target sharp at the distance the camera leaves the bullet.
    auto& dof = rider.addComponent<MobileDepthOfField>();
    dof.focalDistance = game::bulletRotation::kDetach;
    dof.focalRange = kFocusRange;
    dof.setEnabled(false);
    auto& follow = rider.addComponent<game::SmoothFollow>();
    follow.target.emplace_back(&spin);
    follow.setEnabled(false);
    rider.addComponent<game::camerSlowMo>();
    auto& anim = rider.addComponent<Animation>();
    anim.clip = riderClip();
    anim.addClip(anim.clip);
}

/// The slow bullet: its model spins as child 0, the rider's seat is child 1.
GameObject& slowBullet(Scene& s, uint32_t rayLayers, SplinePath& flyIn, ActionCam& kit) {
    GameObject& b = s.createTemplate("bulletslow");
    b.setLayer(game::layer::kIgnoreRaycast);  // neither the shooters' rays nor its own meet it
    auto& body = b.addComponent<Rigidbody>();
    body.setMass(kBulletMass);
    body.setUseGravity(false);
    auto& trigger = b.addComponent<SphereCollider>();
    trigger.setRadius(kBulletRadius);
    trigger.setIsTrigger(true);
    // The model spins about the bullet's forward axis; its shape lies along it.
    GameObject& spin = s.create("Bullet Model", &b);
    GameObject& shape = look::shapePart(s, "Shape", spin, PrimitiveType::Capsule, {0, 0, 0},
                                        {0.035f, 0.07f, 0.035f}, kBrass);
    shape.transform().setLocalEulerAngles({90, 0, 0});
    rider(s, b, spin);
    GameObject& blur = look::shapePart(s, "Speed Blur", b, PrimitiveType::Cylinder, {0, 0, -0.12f},
                                       {0.03f, 0.1f, 0.03f}, {0.9f, 0.9f, 1, 0.15f});
    blur.transform().setLocalEulerAngles({90, 0, 0});
    auto& blurLook = blur.getComponent<MeshRenderer>()->material();
    blurLook.blend = BlendMode::Transparent;
    blurLook.lit = false;
    blur.setActive(false);
    kit.follower = &flyInView(s, b, flyIn);

    auto& trail = b.addComponent<TrailRenderer>();
    trail.lifetime = 0.3f;
    trail.startWidth = 0.01f;
    trail.startColor = {1, 0.95f, 0.8f, 0.6f};
    trail.setEnabled(false);
    auto& sound = b.addComponent<AudioSource>();
    sound.clip =
        audio::SynthClips(s.engine().resources()).get("shot", synth::shot, synth::Weapon::Rifle);
    sound.loop = true;
    sound.spatialBlend = 0;

    auto& bullet = b.addComponent<game::bulletRotation>();
    bullet.bulletRayCast = rayLayers;
    bullet.BlurMesh = &blur;
    bullet.BulletSound = &sound;
    bullet.one = false;  // the tip stays aboard: the detached camera watches it go in
    bullet.bulletpart1 = &spin;
    bullet.maxFlightTime = kMaxFlight;
    auto& blurBoom = b.child(1)->child(0)->addComponent<DepthOfField>();
    blurBoom.focalDistance = kFocus;
    blurBoom.focalRange = kFocusRange;
    blurBoom.blurRadius = 3;
    blurBoom.setEnabled(false);
    bullet.dofBlurBoom = &blurBoom;

    GameObject& blood = s.createTemplate("Blood");
    look::shapePart(s, "Drop", blood, PrimitiveType::Sphere, {0, 0, 0}, {0.08f, 0.05f, 0.08f},
                    {0.5f, 0.02f, 0.02f, 1});
    bullet.blood = &blood;
    kit.bullet = &bullet;
    return b;
}

}  // namespace

ActionCam addActionCam(Scene& s, GameObject& eye, uint32_t rayLayers) {
    ActionCam kit;
    SplinePath* flyIn = nullptr;
    kit.model = &actionModel(s, eye, flyIn);
    kit.bulletslow = &slowBullet(s, rayLayers, *flyIn, kit);
    return kit;
}

void wireInventory(game::PlayerWeapons& inv, const ActionCam& kit, const rig::PlayerRig& rig,
                   const rig::RigHud& hud, uint32_t targetLayers) {
    inv.Model_ActionCam = kit.model;
    inv.bulletslow = kit.bulletslow;
    inv.ForActionCamCheckingRaycast = targetLayers;
    if (rig.mainCamera) inv.NormalCamera = rig.mainCamera->getComponent<Camera>();
    if (rig.player) inv.inputControl = rig.player->getComponent<game::InputControl>();
    if (hud.canvas) {
        auto* group = hud.canvas->getComponent<CanvasGroup>();
        inv.gameplayGUI = group ? group : &hud.canvas->addComponent<CanvasGroup>();
    }
    if (kit.bulletslow)
        if (auto* events = kit.bulletslow->getComponentInChildren<game::camerSlowMo>(true))
            events->touchControls = hud.touchControls;
}

}  // namespace content::sniper
