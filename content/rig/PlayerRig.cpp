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
#include "content/rig/RigNames.h"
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

GameObject& weapon(Scene& s, GameObject& pivot, const char* name, const Color& color, bool held,
                   Vec3 size) {
    GameObject& g = s.create(name, &pivot);
    g.transform().setLocalPosition({0.16f, -0.15f, 0.42f});
    auto& w = g.addComponent<game::WeaponBehavior>();
    w.haveWeapon = held;
    w.ammo = 60;
    w.bulletsLeft = 12;
    w.bulletsPerClip = 12;
    w.maxAmmo = 240;
    w.AmmoToRefil = 120;
    GameObject& mesh = s.create("Mesh", &g);
    mesh.transform().setLocalScale(size);
    auto& mr = mesh.addComponent<MeshRenderer>(PrimitiveType::Box);
    mr.material().color = color;
    mr.shadowCasting = ShadowCasting::Off;
    return g;
}

}  // namespace

PlayerRig buildPlayerRig(Scene& s, const RigHud& hud, const Vec3& feet, float yaw,
                         GameObject* startPoint) {
    PlayerRig rig;
    GameObject& root = s.create(std::string(kPrefabRoot));
    rig.root = &root;
    const Quat facing = Quat::euler(0, yaw, 0);
    const float standing = 2;  // m, the walker's standing capsule

    // The soldier: a capsule body on the player layer.
    GameObject& player = s.create(std::string(kPlayer), &root);
    rig.player = &player;
    player.setTag(std::string(game::tag::kPlayer));
    player.setLayer(game::layer::kPlayer);
    player.transform().setPositionAndRotation(feet + Vec3::up() * (standing * 0.5f), facing);
    auto& body = player.addComponent<Rigidbody>();
    body.setMass(kPlayerMass);
    body.setFreezeRotation(true);
    auto& capsule = player.addComponent<CapsuleCollider>();
    capsule.setRadius(kCapsuleRadius);
    capsule.setHeight(standing);
    for (int i = 0; i < 3; ++i) {  // otherfx, hitmarkfx, footsteps
        auto& src = player.addComponent<AudioSource>();
        src.playOnAwake = false;
        src.spatialBlend = 0;
    }
    auto& input = player.addComponent<game::InputControl>();
    (void)input;
    auto& walker = player.addComponent<game::FPSRigidBodyWalker>();
    walker.standingCapsuleheight = standing;
    auto& fps = player.addComponent<game::FPSPlayer>();
    auto& steps = player.addComponent<game::Footsteps>();
    audio::SynthClips clips(s.engine().resources());
    fillFootsteps(steps, clips);
    auto& sights = player.addComponent<game::Ironsights>();
    player.addComponent<game::PlayerStart>();
    player.addComponent<game::CharacterStats>();
    player.addComponent<game::LevelLoadFade>();
    fillPlayerSounds(fps, clips);

    GameObject& lean = s.create(std::string(kLeanCollider), &player);
    lean.setLayer(game::layer::kLean);
    auto& leanCol = lean.addComponent<CapsuleCollider>();
    leanCol.setIsTrigger(true);
    leanCol.setHeight(1);
    lean.transform().setLocalPosition({0, 0.5f, 0});
    walker.leanObj = &lean;
    walker.leanCol = &leanCol;

    // The camera: look and bob on the parent, the main camera under it.
    GameObject& camRoot = s.create(std::string(kCameraRoot), &root);
    rig.camera = &camRoot;
    camRoot.transform().setPositionAndRotation(
        player.transform().position() + Vec3::up() * walker.standingCamHeight, facing);
    camRoot.addComponent<game::SmoothMouseLook>();
    camRoot.addComponent<game::CamAndWeapAnims>();
    auto& bob = camRoot.addComponent<Animator>();
    bob.setRuntimeAnimatorController(cameraController());
    sights.CamAndWeapAnimator = &bob;

    GameObject& mainCam = s.create(std::string(kMainCamera), &camRoot);
    rig.mainCamera = &mainCam;
    mainCam.setTag(std::string(Camera::kMainCameraTag));
    auto& cam = mainCam.addComponent<Camera>();
    cam.fieldOfView = sights.defaultFov;
    cam.nearClipPlane = 0.05f;
    mainCam.addComponent<AudioListener>();
    auto& cc = mainCam.addComponent<game::CameraControl>();
    cc.playerObj = &player;
    mainCam.addComponent<game::CameraShake>();

    // The weapon root: inventory and sway; the weapons hang under the pivot.
    GameObject& weapons = s.create(std::string(kWeaponRoot), &root);
    rig.weapons = &weapons;
    weapons.transform().setPositionAndRotation(camRoot.transform().position(), facing);
    auto& inv = weapons.addComponent<game::PlayerWeapons>();
    weapons.addComponent<game::WeaponEffects>();
    weapons.addComponent<game::GunSway>();
    GameObject& pivot = s.create(std::string(kWeaponPivot), &weapons);
    pivot.addComponent<game::WeaponPivot>();
    inv.weaponOrder.resize(kWeaponSlots);
    inv.weaponOrder[size_t(kStartWeapon)] =
        &weapon(s, pivot, "Pistol", {0.2f, 0.2f, 0.22f, 1}, true, {0.035f, 0.06f, 0.18f});
    inv.weaponOrder[size_t(kRifleSlot)] =
        &weapon(s, pivot, "K98", {0.4f, 0.28f, 0.16f, 1}, false, {0.04f, 0.06f, 0.7f});
    inv.firstWeapon = kStartWeapon;
    cc.weaponObj = &weapons;
    fps.weaponObj = &weapons;
    sights.weaponObj = &weapons;
    sights.CameraObj = &camRoot;

    // The visible body: only its shadow shows in first person.
    GameObject& bodyObj = s.create(std::string(kBody), &root);
    rig.body = &bodyObj;
    bodyObj.transform().setPositionAndRotation(feet, facing);
    auto& pc = bodyObj.addComponent<game::PlayerCharacter>();
    pc.playerObj = &player;
    cc.PlayerCharacterObj = &bodyObj;
    cc.PlayerCharacterComponent = &pc;
    GameObject& bodyMesh = s.create("Mesh", &bodyObj);
    bodyMesh.transform().setLocalPosition({0, 0.9f, 0});
    bodyMesh.transform().setLocalScale({0.8f, 0.9f, 0.8f});
    auto& bodyRender = bodyMesh.addComponent<MeshRenderer>(PrimitiveType::Capsule);
    bodyRender.shadowCasting = ShadowCasting::ShadowsOnly;

    // The camera mover, with the framework's cinema camera switched off.
    GameObject& mover = s.create(std::string(kMover), &root);
    rig.mover = &mover;
    auto& move = mover.addComponent<game::MovePlayerAndCamera>();
    GameObject& cinema = s.create(std::string(kCinemaCamera), &mover);
    cinema.transform().setPosition(feet + Vec3{0, 6, -8});
    move.CinemaCameraObj = &cinema;
    if (startPoint) {
        move.movePos = startPoint;
        move.moveCamYaw = yaw;
    }

    // The HUD pieces the rig writes, and the buttons that call it.
    fps.canvasObj = hud.canvas;
    fps.painFadeObj = hud.painFade;
    if (hud.painFade) hud.painFade->addComponent<game::PainFade>();
    fps.levelLoadFadeObj = hud.levelFade;
    fps.crosshairUiObj = hud.crosshair;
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
    return rig;
}

}  // namespace content::rig
