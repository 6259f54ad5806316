/*
 * Drives the rifle's bolt and reload cycle, its zoom, its slow motion and its sway. Each update
 * sets the slow-motion time scale first, then UpdateGun advances gunState from the ammunition
 * counts and the clock and finishes in updateTail, which applies the zoom state to camera, look
 * and sound. The zoom methods mostly change Zooming and IndexZoom, and the camera eases after them
 * over later frames. Separately, UpdateFixedGun pulls the model towards the resting pose that
 * awake recorded.
 */
#include "combat/Gun.h"

#include <algorithm>
#include <cmath>

#include "combat/CharacterMotor.h"
#include "combat/FPSController.h"
#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

engine::ClassWide<engine::Ref<Gun>> Gun::Instance;

void Gun::reflect(engine::Reflector<Gun>& r) {
    r.method("Shoot", &Gun::Shoot)
        .method("Reload", &Gun::Reload)
        .method("Zoom", &Gun::Zoom)
        .method("ZoomToggle", &Gun::ZoomToggle)
        .method("ZoomDelta", &Gun::ZoomDelta)
        .method("ZoomingFunc", &Gun::ZoomingFunc)
        .method("ActiveSlowMotion", &Gun::ActiveSlowMotion)
        .method("DisableZoomForActionCam", &Gun::DisableZoomForActionCam)
        .method("SetActive", &Gun::SetActive)
        .method("AgainMoveBulletToStartingPoint", &Gun::AgainMoveBulletToStartingPoint)
        .field("ActionSlowMotion", &Gun::ActionSlowMotion)
        .field("CurvyPathEnd", &Gun::CurvyPathEnd)
        .field("CloseToHitTarget", &Gun::CloseToHitTarget)
        .field("Zooming", &Gun::Zooming)
        .field("IndexZoom", &Gun::IndexZoom)
        .field("Clip", &Gun::Clip)
        .field("AmmoIn", &Gun::AmmoIn)
        .field("AmmoPack", &Gun::AmmoPack)
        .field("gunState", &Gun::gunState);
}

void Gun::awake() {
    Instance = this;
    // Recorded before the model is lowered, because UpdateFixedGun treats these two values as the
    // resting pose.
    rotationTemp = transform().localRotation();
    positionTemp = transform().localPosition();
    // It rises into place through the bob.
    transform().setLocalPosition(positionTemp - engine::Vec3::up());
    audiosource = getComponent<engine::AudioSource>();
    // The search starts at the topmost ancestor, so the controller need not be a parent of the
    // rifle.
    engine::GameObject* root = &gameObject();
    while (root->parent())
        root = root->parent();
    FPSmotor = root->getComponentInChildren<FPSController>(true);
    Zooming = false;
    if (NormalCamera) fovTemp = NormalCamera->fieldOfView;
    // The chamber holds one round at most: 5 becomes 1, while 0 stays 0 and makes the first update
    // work the bolt or reload.
    AmmoIn = std::min(AmmoIn, 1);
}

void Gun::start() {
    ActionSlowMotion = false;
    if (Model_ActionCam) Model_ActionCam->setActive(false);
    if (!AnimationObject) AnimationObject = getComponent<engine::Animation>();
}

void Gun::update() {
    slowMotion();
    UpdateGun();
}

void Gun::lateUpdate() {
    drawCrosshair();
}

void Gun::slowMotion() {
    if (!ActionSlowMotion) return;
    engine::Time& t = timeControl();
    // The scale is 0.015 + 0.07 = 0.085 during the fly-in, 0.415 after it and 0.065 near the
    // target. A scale above 1 is first brought down to 1 for one frame.
    if (t.timeScale() > 1)
        t.setTimeScale(1);
    else
        t.setTimeScale(kSlowBase + (!CurvyPathEnd       ? kSlowFlyIn
                                    : !CloseToHitTarget ? kSlowFree
                                                        : kSlowNear));
    // Shrinking the physics step with the time scale keeps slow motion smooth: at 0.415 the step
    // is 0.0083 s.
    t.setFixedDeltaTime(t.timeScale() * kSlowFixedStep);
}

// HideGun is called before the Active test, so it happens even when the rest of the update is
// refused.
bool Gun::updateHead(bool hasDriver) {
    if (HideGunWhileZooming && FPSmotor && NormalCamera && NormalCamera->enabled())
        FPSmotor->HideGun(!Zooming);
    return Active && hasDriver;
}

void Gun::UpdateGun() {
    engine::Animation* anim = AnimationObject.get();
    // Leaving here skips updateTail too, so without an Animation the zoom and audio pitch stay as
    // they are.
    if (!updateHead(anim != nullptr)) return;
    const float now = time().time();
    switch (gunState) {
        case kReady:
            // An empty chamber either works the bolt or, with the magazine empty too, asks for a
            // reload. The round leaves Clip as the bolt starts, so 30 becomes 29 before AmmoIn
            // turns 1.
            if (AmmoIn <= 0) {
                if (Clip < 1) {
                    gunState = kReloadRequested;
                    break;
                }
                anim->crossFade(BoltPose, kFade);
                gunState = kBolt;
                boltKick({0, 0, 20}, 0.2f);
                if (!ActionSlowMotion) play(SoundBoltStart);
                Clip -= 1;
            }
            break;
        case kFired:
            if (now >= cooldowntime + CooldownTime) gunState = kReady;
            break;
        case kBolt:
            if (now >= cooldowntime + CooldownTime) {
                gunState = kReady;
                // Only now does the round count as chambered, which stops kReady from starting
                // another bolt.
                AmmoIn = 1;
            }
            break;
        case kReloadRequested:
            // With no clip or no reserve the state drops back to kReady, which asks again while
            // chamber and magazine are empty. A reload therefore begins soon after AmmoPack grows.
            if (anim->state(ReloadPose) && (AmmoPack > 0 || InfinityAmmo)) {
                anim->crossFade(ReloadPose, kFade);
                gunState = kReloading;
                // Zoom toggles, so clearing the flag first makes it end as true whatever it was
                // before.
                Zooming = false;
                Zoom();  // the legacy reload looks through the scope
                if (!ActionSlowMotion) play(SoundReloadStart);
            } else {
                gunState = kReady;
            }
            break;
        case kReloading: {
            engine::AnimationState* reload = anim->state(ReloadPose);
            if (!reload) {
                gunState = kReady;
                break;
            }
            const engine::AnimationState* current = anim->currentState();
            // Fades back to the reload if another clip has taken over, since only its progress can
            // end this state.
            if (!current || current->name() != ReloadPose) anim->crossFade(ReloadPose, kFade);
            // The refill comes at 80% of the clip, not at its end. AmmoIn is untouched, so an
            // empty chamber makes the next kReady work the bolt.
            if (reload->normalizedTime() > kReloadDone) {
                gunState = kReady;
                refill();
                if (Clip >= 1) {
                    anim->crossFade(IdlePose, kFade);
                    if (!ActionSlowMotion) play(SoundReloadEnd);
                }
            }
            break;
        }
        default:
            gunState = kReady;
            break;
    }
    updateTail();
}

void Gun::updateTail() {
    if (FPSController* look = FPSmotor.get()) {
        if (ZOOMSlider) ZOOMSlider->setActive(Zooming);
        // Uses the MouseSensitiveZoom computed below on the previous pass, so a new zoom step
        // changes the sensitivity one frame late.
        look->sensitivityXMult = look->sensitivityYMult =
            Zooming ? MouseSensitiveZoom : MouseSensitive;
        look->Noise = Zooming;
    }
    if (engine::Camera* cam = NormalCamera.get()) {
        if (Zooming && !ZoomFOVLists.empty()) {
            const float step = ZoomFOVLists[size_t(zoomIndex())];
            // A 20 degree step with MouseSensitive 1 gives 20 * 1 * 0.016 = 0.32, so narrower
            // views turn more slowly.
            MouseSensitiveZoom = step * MouseSensitive * kZoomSensitivity;
            // Covers a tenth of the remaining gap each frame: from 60 towards 20 it goes 56, then
            // 52.4. Frame time plays no part.
            cam->fieldOfView += (step - cam->fieldOfView) * kZoomRate;
        } else if (!Zooming) {
            cam->fieldOfView += (fovTemp - cam->fieldOfView) * kZoomRate;
        }
    }
    if (engine::AudioSource* a = audiosource.get())
        a->pitch = std::max(time().timeScale(), kMinPitch);
}

// The magazine is replaced, not topped up. With AmmoPack 12 and ClipSize 30, Clip becomes 12 and
// the pack 0; with InfinityAmmo the pack is not touched.
void Gun::refill() {
    if (InfinityAmmo) {
        Clip = ClipSize;
        return;
    }
    Clip = std::min(AmmoPack, ClipSize);
    AmmoPack -= Clip;
}

void Gun::boltKick(engine::Vec3 roll, float kick) {
    if (FPSController* look = FPSmotor.get(); look && Zooming) {
        look->CameraForceRotation(roll);
        look->Stun(kick);
    }
}

void Gun::play(const std::shared_ptr<const engine::AudioClip>& clip) {
    if (clip && audiosource) audiosource->playOneShot(clip);
}

int Gun::zoomIndex() const {
    // An empty list would give std::clamp an upper bound of -1, below its lower bound, which is
    // undefined.
    if (ZoomFOVLists.empty()) return 0;
    return std::clamp(IndexZoom, 0, int(ZoomFOVLists.size()) - 1);
}

// Only the sign of plus counts: 3 moves up one step, and 0 or less moves down one. Both ends stop
// without wrapping.
void Gun::ZoomDelta(int plus) {
    if (!Active) return;
    const int last = std::max(0, int(ZoomFOVLists.size()) - 1);
    if (plus > 0) {
        if (IndexZoom < last) IndexZoom += 1;
    } else if (IndexZoom > 0) {
        IndexZoom -= 1;
    }
}

void Gun::Reload() {
    if (gunState != kReady) return;
    // With nothing to load the magazine stays as it is.
    if (AmmoPack <= 0 && !InfinityAmmo) return;
    // Rounds still in the magazine are given up. Emptying the chamber as well makes the bolt run
    // after the refill.
    AmmoIn = 0;
    Clip = 0;
    gunState = kReloadRequested;
}

void Gun::Zoom() {
    Zooming = !Zooming;
    if (ZOOMSlider) ZOOMSlider->setActive(Zooming);
    for (auto& obj : DisableObjsInZooming)
        if (obj) obj->setActive(!Zooming);
}

// With three steps, calls starting from index 0 give index 1, index 2, then unzoomed at 0. A list
// of one step or none always ends unzoomed.
void Gun::ZoomToggle() {
    Zooming = true;
    if (IndexZoom >= int(ZoomFOVLists.size()) - 1) {
        Zooming = false;
        IndexZoom = 0;
    } else {
        IndexZoom += 1;
    }
}

void Gun::ZoomingFunc(float sliderValue) {
    // Rounds to the nearest step, so 1.6 becomes 2. The range is not checked here; zoomIndex
    // clamps when the step is used.
    IndexZoom = int(std::lround(sliderValue));
}

void Gun::OffsetAdjust(engine::Vec2 adj) {
    Offset += adj;
}

void Gun::ActiveSlowMotion() {
    timeControl().setTimeScale(kSlowStart);
    ActionSlowMotion = true;
    // Clearing both flags makes slowMotion begin with the fly-in scale on its next run.
    CurvyPathEnd = CloseToHitTarget = false;
}

void Gun::DisableZoomForActionCam() {
    // Set directly rather than through Zoom, whose toggle would zoom in a rifle that was not
    // zoomed.
    Zooming = false;
    if (ZOOMSlider) ZOOMSlider->setActive(false);
    for (auto& obj : DisableObjsInZooming)
        if (obj) obj->setActive(true);
}

void Gun::SetActive(bool active) {
    Active = active;
    gameObject().setActive(active);
    // The rifle in hand is the one the action camera and the soldiers' shots ask.
    if (active) Instance = this;
    Zooming = false;
    IndexZoom = 0;
    // Done for both values of active, so a rifle taken up again starts one unit low and rises. The
    // field of view snaps back because a disabled rifle no longer eases it.
    transform().setLocalPosition(positionTemp - engine::Vec3::up());
    if (NormalCamera) NormalCamera->fieldOfView = fovTemp;
}

void Gun::AgainMoveBulletToStartingPoint(engine::GameObject* bulletObj) {
    if (!bulletObj) return;
    // Without a camera the bullet goes to the last stored point and keeps its rotation.
    if (NormalCamera) point = NormalCamera->transform().position();
    bulletObj->transform().setPosition(point);
    if (NormalCamera)
        bulletObj->transform().setRotation(
            engine::Quat::lookRotation(NormalCamera->transform().forward()));
}

void Gun::ejectCase() {
    if (!Shell || !ShellSpawn) return;
    const engine::Transform& at = ShellSpawn->transform();
    engine::GameObject& c = engine().instantiate(*Shell, at.position(), at.rotation());
    // A case without a Rigidbody still appears and is still removed after kCaseLife.
    if (auto* body = c.getComponent<engine::Rigidbody>()) {
        body->addForce(at.right() * kCaseForce);
        const engine::Quat spin =
            engine::Quat::euler(random().range(0.0f, 360.0f), random().range(0.0f, 360.0f),
                                random().range(0.0f, 360.0f));
        body->addTorque(spin.eulerAngles() * kCaseTorque);
    }
    engine().destroy(c, kCaseLife);
}

void Gun::UpdateFixedGun() {
    FPSController* look = FPSmotor.get();
    if (!look || !Active) return;
    const CharacterMotor* motor = look->motor.get();
    const float speed =
        engine::mathf::clamp(motor ? motor->movement.velocity.length() * 0.5f : 0.0f, 0.0f, 10.0f);
    float amp = 0.1f, freq = 1;
    // speed is half the motor's velocity, capped at 10: a velocity of 5 gives 2.5 and the wide,
    // quick bob. Below 1, freq 0 freezes the wave at a constant lift of 0.3 * 0.05 = 0.015.
    if (speed > 2) {
        amp = 0.2f;
        freq = 1.4f;
    } else if (speed < 1) {
        amp = 0.05f;
        freq = 0;
    }
    const float now = time().time(), step = time().deltaTime();
    const engine::Vec3 target =
        positionTemp + engine::Vec3{0.2f * amp * std::sin(freq * 5 * now),
                                    0.3f * amp * std::cos(freq * 10 * now), 0};
    engine::Transform& t = transform();
    t.setLocalPosition(
        engine::Vec3::lerp(t.localPosition(), target, engine::mathf::clamp01(4 * step)));
    const engine::Vec3 rest = rotationTemp.eulerAngles();
    const engine::Quat want = engine::Quat::euler(
        rest.x + look->rotationDif.x, rest.y + look->rotationDif.y, rest.z + 7 * look->direction.x);
    t.setLocalRotation(engine::Quat::slerp(t.localRotation(), want, 3 * step));
}

}  // namespace game
