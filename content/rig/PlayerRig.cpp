#include "content/rig/PlayerRig.h"

#include <string>

#include "combat/CamAndWeapAnims.h"
#include "combat/CameraControl.h"
#include "combat/CameraShake.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Footsteps.h"
#include "combat/GunSway.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/LevelLoadFade.h"
#include "combat/MovePlayerAndCamera.h"
#include "combat/PainDirectionIndicator.h"
#include "combat/PainFade.h"
#include "combat/PlayerCharacter.h"
#include "combat/PlayerStart.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponPivot.h"
#include "content/audio/SynthClips.h"
#include "content/rig/RigAssets.h"
#include "content/rig/RigAttachments.h"
#include "content/rig/RigBody.h"
#include "content/rig/RigEffects.h"
#include "content/rig/RigFeel.h"
#include "content/rig/RigNames.h"
#include "content/rig/RigWeaponModels.h"
#include "enemies/CharacterStats.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/Button.h"

namespace content::rig {

namespace {

using namespace engine;

constexpr float kCapsuleRadius = 0.4f;  ///< m
constexpr float kPlayerMass = 1;        ///< kg; the walker moves by velocity changes
constexpr float kStanding = 2;          ///< m, the walker's standing capsule
constexpr int kPlayerSources = 3;       ///< audio sources: otherfx, hitmarkfx, footsteps

/// The rig's components that its parts wire to each other while it is built.
struct Parts {
    Scene& s;
    PlayerRig& rig;
    Vec3 feet;
    Quat facing;
    game::FPSRigidBodyWalker* walker = nullptr;
    game::FPSPlayer* fps = nullptr;
    game::Ironsights* sights = nullptr;
    game::CameraControl* camera = nullptr;
};

/// The soldier: a capsule body on the player layer with its input, movement, footsteps,
/// sights and damage components.
void addSoldier(Parts& p) {
    Scene& s = p.s;
    GameObject& player = s.create(std::string(kPlayer), p.rig.root);
    p.rig.player = &player;
    player.setTag(std::string(game::tag::kPlayer));
    player.setLayer(game::layer::kPlayer);
    player.transform().setPositionAndRotation(p.feet + Vec3::up() * (kStanding * 0.5f), p.facing);
    auto& body = player.addComponent<Rigidbody>();
    body.setMass(kPlayerMass);
    body.setFreezeRotation(true);
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.setRadius(kCapsuleRadius);
    capsule.setHeight(kStanding);
    for (int i = 0; i < kPlayerSources; ++i) {
        auto& src = player.addComponent<AudioSource>();
        src.playOnAwake = false;
        src.spatialBlend = 0;
    }
    player.addComponent<game::InputControl>();
    p.walker = &player.addComponent<game::FPSRigidBodyWalker>();
    p.walker->standingCapsuleheight = kStanding;
    p.fps = &player.addComponent<game::FPSPlayer>();
    auto& steps = player.addComponent<game::Footsteps>();
    audio::SynthClips clips(s.engine().resources());
    fillFootsteps(steps, clips);
    p.sights = &player.addComponent<game::Ironsights>();
    player.addComponent<game::PlayerStart>();
    // The player fights on the friendly side: enemies track only characters of another team.
    player.addComponent<game::CharacterStats>().team = 1;
    player.addComponent<game::LevelLoadFade>();
    fillPlayerSounds(*p.fps, clips);
}

/// The trigger that tells the walker whether it may lean.
void addLeanCollider(Parts& p) {
    GameObject& lean = p.s.create(std::string(kLeanCollider), p.rig.player);
    lean.setLayer(game::layer::kLean);
    auto& leanCol = lean.addComponent<CapsuleCollider>();
    leanCol.setIsTrigger(true);
    leanCol.setHeight(1);
    lean.transform().setLocalPosition({0, 0.5f, 0});
    p.walker->leanObj = &lean;
    p.walker->leanCol = &leanCol;
}

/// The camera: look and bob on the parent, the main camera under it.
void addCamera(Parts& p) {
    Scene& s = p.s;
    GameObject& camRoot = s.create(std::string(kCameraRoot), p.rig.root);
    p.rig.camera = &camRoot;
    camRoot.transform().setPositionAndRotation(
        p.rig.player->transform().position() + Vec3::up() * p.walker->standingCamHeight, p.facing);
    camRoot.addComponent<game::SmoothMouseLook>().sensitivity = kLookSensitivity;
    camRoot.addComponent<game::CamAndWeapAnims>();
    auto& bob = camRoot.addComponent<Animator>();
    bob.setRuntimeAnimatorController(cameraController());
    p.sights->CamAndWeapAnimator = &bob;

    GameObject& mainCam = s.create(std::string(kMainCamera), &camRoot);
    p.rig.mainCamera = &mainCam;
    mainCam.setTag(std::string(Camera::kMainCameraTag));
    auto& cam = mainCam.addComponent<Camera>();
    cam.fieldOfView = p.sights->defaultFov;
    cam.nearClipPlane = 0.05f;
    mainCam.addComponent<AudioListener>();
    p.camera = &mainCam.addComponent<game::CameraControl>();
    p.camera->playerObj = p.rig.player;
    mainCam.addComponent<game::CameraShake>();
}

/// The weapon root: inventory and sway; the weapons of kRigWeapons hang under the pivot.
void addWeaponRoot(Parts& p) {
    Scene& s = p.s;
    GameObject& weapons = s.create(std::string(kWeaponRoot), p.rig.root);
    p.rig.weapons = &weapons;
    weapons.transform().setPositionAndRotation(p.rig.camera->transform().position(), p.facing);
    // The weapons' fire, other and second auto-fire sources, in that order.
    for (int i = 0; i < game::WeaponBehavior::kAudioSources; ++i) {
        auto& src = weapons.addComponent<AudioSource>();
        src.playOnAwake = false;
        src.spatialBlend = 0;
    }
    auto& inv = weapons.addComponent<game::PlayerWeapons>();
    fillWeaponEffects(s, weapons.addComponent<game::WeaponEffects>());
    weapons.addComponent<game::GunSway>();
    GameObject& pivot = s.create(std::string(kWeaponPivot), &weapons);
    pivot.addComponent<game::WeaponPivot>().pivot = &pivot;
    // The pivot's first child is the part that pitches; the weapons hang under it.
    GameObject& pitch = s.create(std::string(kWeaponPitch), &pivot);
    pitch.transform().setLocalScale(Vec3::one() * kPoseScale);
    addWeapons(s, pitch, inv);
    addAttachments(s, weapons, pitch);
    inv.firstWeapon = kStartWeapon;
    inv.backupWeapon = kBackupSlot;
    if (auto& grenade = inv.weaponOrder[size_t(kGrenadeSlot)]) inv.grenadeOrder = {grenade};
    p.sights->pivot = &pivot;
    p.camera->weaponObj = &weapons;
    p.fps->weaponObj = &weapons;
    p.sights->weaponObj = &weapons;
    p.sights->CameraObj = p.rig.camera;
}

/// The visible body: the mannequin and its weapon models; in first person the player sees
/// the copy's legs and torso, and the body itself only casts shadows.
void addBody(Parts& p) {
    Scene& s = p.s;
    GameObject& bodyObj = s.create(std::string(kBody), p.rig.root);
    p.rig.body = &bodyObj;
    bodyObj.transform().setPositionAndRotation(p.feet, p.facing);
    auto& pc = bodyObj.addComponent<game::PlayerCharacter>();
    pc.playerObj = p.rig.player;
    p.camera->PlayerCharacterObj = &bodyObj;
    p.camera->PlayerCharacterComponent = &pc;
    addMannequin(s, bodyObj);
    addTpWeapons(s, bodyObj);
    fitBody(pc, *p.walker);
}

/// The camera mover, with the framework's cinema camera switched off.
void addMover(Parts& p, GameObject* startPoint, float yaw) {
    Scene& s = p.s;
    GameObject& mover = s.create(std::string(kMover), p.rig.root);
    p.rig.mover = &mover;
    auto& move = mover.addComponent<game::MovePlayerAndCamera>();
    GameObject& cinema = s.create(std::string(kCinemaCamera), &mover);
    cinema.transform().setPosition(p.feet + Vec3{0, 6, -8});
    move.CinemaCameraObj = &cinema;
    if (startPoint) {
        move.movePos = startPoint;
        move.moveCamYaw = yaw;
    }
}

/// The HUD pieces the rig writes, and the buttons that call it.
void wireHud(game::FPSPlayer& fps, const RigHud& hud) {
    fps.canvasObj = hud.canvas;
    if (hud.canvas)
        if (auto* pain = hud.canvas->getComponent<game::PainDirectionIndicator>())
            pain->Player = &fps.gameObject();
    fps.painFadeObj = hud.painFade;
    if (hud.painFade) hud.painFade->addComponent<game::PainFade>();
    fps.levelLoadFadeObj = hud.levelFade;
    fps.crosshairUiObj = hud.crosshair;
    fps.ammoUiObj = hud.ammoUi;
    fps.ammoUiObjShadow = hud.ammoUiShadow;
    fps.hitmarkerUiObj = hud.hitmarker;
    fps.WeaponPickUpObj = hud.weaponPickupPanel;
    fps.aimingReticle = crosshairTexture();
    fps.pickupReticle = dotTexture(32);
    if (hud.runButton)
        if (auto* b = hud.runButton->getComponent<Button>())
            b->onClick.add(fps, game::FPSPlayer::kRunOrWalkName);
    if (hud.pickupWeaponButton)
        if (auto* b = hud.pickupWeaponButton->getComponent<Button>())
            b->onClick.add(fps, game::FPSPlayer::kPickupWeaponButtonName);
}

/// The HUD grenade button calls the inventory, which gates it while a throw runs.
void wireGrenadeButton(game::PlayerWeapons& inv, const RigHud& hud) {
    if (!hud.grenadeButton) return;
    inv.GernadeButton = hud.grenadeButton;
    if (auto* b = hud.grenadeButton->getComponent<Button>())
        b->onClick.add(inv, game::method::kGernadeThrow);
}

}  // namespace

PlayerRig buildPlayerRig(Scene& s, const RigHud& hud, const Vec3& feet, float yaw,
                         GameObject* startPoint) {
    PlayerRig rig;
    rig.root = &s.create(std::string(kPrefabRoot));
    Parts p{.s = s, .rig = rig, .feet = feet, .facing = Quat::euler(0, yaw, 0)};
    addSoldier(p);
    addLeanCollider(p);
    addCamera(p);
    addWeaponRoot(p);
    addBody(p);
    addMover(p, startPoint, yaw);
    wireHud(*p.fps, hud);
    wireGrenadeButton(*rig.weapons->getComponent<game::PlayerWeapons>(), hud);
    return rig;
}

}  // namespace content::rig
