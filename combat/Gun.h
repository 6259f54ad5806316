// The sniper-position rig's scoped bolt-action rifle: fires, cycles its bolt, reloads, zooms
// through its field-of-view steps, sways and bobs with the rig's look, draws its crosshair,
// and turns a shot on a marked objective into the slow-motion action shot, whose time scale
// and physics step it rewrites every frame while the shot runs. This variant plays legacy
// clips; GunMecanim drives an animator.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"

namespace engine {
class Animation;
class AudioClip;
class AudioSource;
class Camera;
class CanvasGroup;
class Text;
class Texture;
}  // namespace engine

namespace game {

class FPSController;
class FPSInputController;

class Gun : public engine::Behaviour<Gun> {
public:
    static engine::ClassWide<engine::Ref<Gun>> Instance;  ///< the rifle that woke last

    /// What gunState holds.
    enum State { kReady = 0, kFired = 1, kBolt = 2, kReloadRequested = 3, kReloading = 4 };

    // The action shot's time scale: a base plus a step by how far the shot has come.
    static constexpr float kSlowBase = 0.015f;
    static constexpr float kSlowFlyIn = 0.07f, kSlowFree = 0.4f, kSlowNear = 0.05f;
    static constexpr float kSlowStart = 0.9f;       ///< time scale of the shot's first frame
    static constexpr float kSlowFixedStep = 0.02f;  ///< s of physics step per unit of time scale
    static constexpr float kFlashLife = 3;          ///< s
    static constexpr float kCaseLife = 5;           ///< s
    static constexpr float kCaseForce = 2, kCaseTorque = 10;
    static constexpr float kFade = 0.5f;               ///< s of the clips' cross-fades
    static constexpr float kReloadDone = 0.8f;         ///< normalised reload time that refills
    static constexpr float kActionBulletDepth = 0.4f;  ///< units before the scope camera
    static constexpr float kZoomRate = 0.1f;           ///< share of the way a frame
    static constexpr float kZoomSensitivity = 0.16f / 10;
    static constexpr float kMinPitch = 0.5f;  ///< lowest audio pitch in slow motion

    bool ActionSlowMotion = false;  ///< the slow-motion action shot is running
    bool CurvyPathEnd = false;      ///< the action camera's fly-in path has ended
    bool CloseToHitTarget = false;  ///< the bullet camera has detached near the target
    engine::Ref<engine::GameObject> ActionCam_painFadeComponenet;  ///< its image goes off
    engine::Ref<FPSInputController> inputControl;
    engine::Ref<engine::GameObject> Model_ActionCam;
    engine::Ref<engine::GameObject> Muzzle_ActionCam;  ///< template
    engine::Ref<engine::GameObject> MuzzlePoint_ActionCam;
    engine::Ref<engine::CanvasGroup> gameplayGUI;
    engine::Ref<engine::GameObject> bulletslow;  ///< template: the action-camera bullet
    engine::Ref<engine::Text> texOBJ;            ///< readout written by each shot
    bool Active = true;
    engine::Ref<engine::GameObject> Bullets;  ///< template: the ordinary bullet
    engine::Ref<engine::GameObject> Shell;    ///< template: the ejected case
    engine::Ref<engine::GameObject> ShellSpawn;
    engine::Ref<engine::GameObject> MuzzlePoint;
    engine::Ref<engine::GameObject> MuzzleFX;  ///< template
    engine::Ref<engine::Camera> NormalCamera;  ///< the scope camera
    float FireRate = 0.2f;                     ///< s between two shots
    float KickPower = 10;
    std::vector<float> ZoomFOVLists;  ///< degrees
    int IndexZoom = 0;
    engine::Vec2 Offset;
    float CooldownTime = 0.8f;  ///< s after a shot before the bolt may cycle
    float BoltTime = 0.35f;     ///< normalised bolt time at which the case flies (animator)
    std::shared_ptr<engine::Texture> CrosshairImg, CrosshairZoom;
    bool HideGunWhileZooming = true;
    std::shared_ptr<const engine::AudioClip> SoundGunFire, SoundBoltStart, SoundBoltEnd,
        SoundReloadStart, SoundReloadEnd;
    float MouseSensitive = 1;
    bool Zooming = false;
    bool SemiAuto = false;
    bool InfinityAmmo = true;
    int BulletNum = 1;
    int Clip = 30;
    int ClipSize = 30;
    int AmmoIn = 1;
    int AmmoPack = 90;
    float MouseSensitiveZoom = 0.5f;
    bool boltout = false;
    float timefire = 0;
    int gunState = kReady;
    engine::Ref<engine::AudioSource> audiosource;
    float fovTemp = 60;
    float cooldowntime = 0;
    engine::Quat rotationTemp;
    engine::Vec3 positionTemp;
    std::string IdlePose = "Idle", ShootPose = "Shoot", ReloadPose = "Reload", BoltPose = "Bolt";
    engine::Ref<FPSController> FPSmotor;
    engine::Ref<engine::Animation> AnimationObject;
    engine::Ref<engine::GameObject> ZOOMSlider;
    std::vector<engine::Ref<engine::GameObject>> DisableObjsInZooming;
    engine::Vec3 point;  ///< start of the last ordinary bullet

    static void reflect(engine::Reflector<Gun>& r);

    void awake() override;
    void start() override;
    void update() override;
    void fixedUpdate() override { UpdateFixedGun(); }
    void lateUpdate() override;

    // The rifle's operations, overridable in this order.
    virtual void UpdateFixedGun();
    virtual void UpdateGun();
    virtual void ZoomDelta(int plus);
    virtual void Reload();
    virtual void Zoom();
    virtual void ZoomToggle();
    virtual void OffsetAdjust(engine::Vec2 adj);
    virtual void ShootAnimation();
    virtual void Shoot();

    void ZoomingFunc(float sliderValue);
    void ActiveSlowMotion();
    void DisableZoomForActionCam();
    bool CanEnableActionCamOrNot() const;
    void SetActive(bool active);
    void AgainMoveBulletToStartingPoint(engine::GameObject* bulletObj);

    /// The zoom step in force: IndexZoom kept within ZoomFOVLists (0 when it is empty).
    int zoomIndex() const;

protected:
    /// The frame's slow-motion ramp while the action shot runs.
    void slowMotion();
    /// The head of UpdateGun; false when the rest does not run.
    bool updateHead(bool hasDriver);
    /// The tail of UpdateGun: slider, sensitivity, noise, zoom and audio pitch.
    void updateTail();
    void refill();
    void ejectCase();
    void play(const std::shared_ptr<const engine::AudioClip>& clip);
    void boltKick(engine::Vec3 roll, float kick);
    std::optional<engine::RaycastHit> centreRay() const;
    /// Stages the action shot once the shot's bullets have begun it.
    void stageActionShot();
    /// Freezes the soldier `root` for the action shot and makes it the shot's target.
    void freezeSoldier(engine::GameObject& root);
    void drawCrosshair();
};

}  // namespace game
