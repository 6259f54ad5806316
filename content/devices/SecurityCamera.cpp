/*
 * Assembles a surveillance camera from primitive shapes and game components and returns its
 * controlling component. The body object carries the colliders, vision cone and scripts, while
 * lens, lights, siren, wreck and marker hang under it as children that the controller refers to by
 * pointer. The idle look is set up here: green on, red and wreck off, siren silent. The setup then
 * decides whether a looping clip swings the view and re-arms the alarm, and whether a watch
 * component is added.
 */
#include "content/devices/SecurityCamera.h"

#include <memory>

#include "combat/CombatNames.h"
#include "content/audio/SynthClips.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animation.h"
#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Marker.h"
#include "missions/CameraAlarmWatch.h"
#include "missions/FieldOfView.h"
#include "missions/ModelDestroy.h"
#include "missions/SurvalanceCamera.h"

namespace content::devices {

namespace {

using namespace engine;

constexpr Color kMetal{0.3f, 0.31f, 0.34f, 1};
constexpr Color kGreen{0.1f, 0.85f, 0.2f, 1};
constexpr Color kWreck{0.12f, 0.1f, 0.09f, 1};
// Used for both the resting rotation and the sweep clip, so a sweeping camera keeps the same tilt
// as a still one.
constexpr float kTilt = 15;  ///< degrees down
// Masks hold one bit per layer, so the layer number is shifted into place: layer 3 would give 8.
constexpr uint32_t kPlayerMask = 1u << game::soldier::kPlayerLayer;
constexpr uint32_t kCameraBodies = 1u << game::layer::kObjectiveModel;

/// A drawn box (a collider unless `solid` is false) of `size` at `centre`.
GameObject& block(Scene& s, const std::string& name, const Vec3& centre, const Vec3& size,
                  const Color& color, GameObject* parent, bool solid) {
    GameObject& g = s.create(name, parent);
    // The position is in world space but the scale below is local, so under a scaled parent the
    // drawn size is `size` times the parent's scale.
    g.transform().setPosition(centre);
    g.transform().setLocalScale(size);
    g.addComponent<MeshRenderer>(PrimitiveType::Box).material().color = color;
    if (solid) g.addComponent<BoxCollider>();
    return g;
}

GameObject& empty(Scene& s, const std::string& name, const Vec3& at, GameObject* parent) {
    GameObject& g = s.create(name, parent);
    g.transform().setPosition(at);
    return g;
}

/// The view swings from one side of `yaw` to the other and back; each pass arms the alarm.
void sweep(GameObject& g, float yaw, const SecurityCameraSetup& setup) {
    // A period of zero or less would put the keys at the same time or in reverse order, so it
    // falls back to 1 s.
    const float half = setup.sweepArc / 2, period = setup.sweepPeriod > 0 ? setup.sweepPeriod : 1;
    auto clip = std::make_shared<AnimationClip>("Sweep", period, WrapMode::Loop);
    // The first and last keys are equal, so the loop has no jump. With yaw 90, an arc of 60 and a
    // period of 8 s the view goes from 60 degrees at 0 s to 120 at 4 s and back to 60 at 8 s.
    clip->addCurve("", "localEulerAngles.y",
                   Curve({{0, yaw - half}, {period / 2, yaw + half}, {period, yaw - half}}));
    clip->addCurve("", "localEulerAngles.x", Curve::constant(0, period, kTilt));
    // At time 0 of a looping clip, so it comes round once per period. The handler is named by
    // string and has to be renamed along with it.
    clip->addEvent(0, "EnableAlarm");
    auto& anim = g.addComponent<Animation>();
    anim.clip = clip;
    anim.addClip(clip);
}

}  // namespace

game::SurvalanceCamera& securityCamera(Scene& s, GameObject& parent, const std::string& name,
                                       const Vec3& at, float yaw,
                                       const SecurityCameraSetup& setup) {
    GameObject& g = block(s, name, at, {0.3f, 0.25f, 0.5f}, kMetal, &parent, true);
    // Turned before the children are added; they inherit this rotation and the body's scale.
    g.transform().setRotation(Quat::euler(kTilt, yaw, 0));
    g.setLayer(game::layer::kObjectiveModel);
    auto& model = g.addComponent<game::ModelDestroy>();
    model.Tanker = true;
    auto& cam = g.addComponent<game::SurvalanceCamera>();
    g.addComponent<AudioSource>().playOnAwake = false;
    // Added switched off; the sweep is played by the separate Animation component.
    g.addComponent<Animator>().setEnabled(false);
    auto& cone = g.addComponent<game::FieldOfView>();
    cone.viewRadius = setup.coneRadius;
    cone.viewAngle = setup.coneAngle;
    cone.targetMask = kPlayerMask;
    cone.obstacleMask = kCameraBodies;  // the ray passes the camera bodies
    GameObject& lens =
        block(s, "Lens", at, {0.18f, 0.18f, 0.1f}, {0.05f, 0.05f, 0.08f, 1}, &g, false);
    lens.transform().setLocalPosition({0, 0, 0.3f});
    // Fractions of the body's size: 0.6 x 0.3 = 0.18 m, 0.7 x 0.25 = 0.175 m and 0.2 x 0.5 = 0.1 m
    // under an unscaled parent.
    lens.transform().setLocalScale({0.6f, 0.7f, 0.2f});
    cam.LightObj = &block(s, "Light", at, {0.06f, 0.06f, 0.06f}, kGreen, &g, false);
    cam.LightObj->transform().setLocalPosition({0, 0.7f, 0.3f});
    cam.GreenLight = &empty(s, "GreenLight", at, &g);
    cam.RedLight = &empty(s, "RedLight", at, &g);
    cam.RedLight->setActive(false);
    GameObject& siren = empty(s, "AlarmSound", at, &g);
    auto& source = siren.addComponent<AudioSource>();
    source.playOnAwake = false;
    // The siren keeps sounding until it is stopped, and does not start by itself.
    source.loop = true;
    source.clip = audio::SynthClips(s.engine().resources()).get("alarm", synth::alarm);
    cam.AlarmSound = &source;
    // The mount height cancels out, leaving the wreck at y 0.1 straight below the camera: 2.6 -
    // (2.6 - 0.1) = 0.1.
    GameObject& wreck = block(s, "CameraWreck", at - Vec3{0, at.y - 0.1f, 0}, {0.4f, 0.2f, 0.4f},
                              kWreck, &g, false);
    wreck.setActive(false);
    cam.DestroyedModel = &wreck;
    // The same wreck object is given to both the controller and the destruction component, so they
    // act on one object.
    model.DestroyBody = &wreck;
    GameObject& mark = s.create("Camera Marker", &g);
    mark.addComponent<Marker>().color = {1, 0.3f, 0.2f, 1};
    cam.HUD = &mark;
    if (setup.sweepArc > 0) sweep(g, yaw, setup);
    if (setup.watch) g.addComponent<game::CameraAlarmWatch>();
    return cam;
}

}  // namespace content::devices
