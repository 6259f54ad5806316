/*
 * Moves the player, camera, weapons and visible body together, and switches the main camera
 * between the first-person rig and a free cinema pose. start() gathers the rig's parts, mostly
 * through the main camera's CameraControl, and later steps skip whatever was not found. update()
 * turns keys and the MovePlayer1 flag into calls; moves go through moveToTarget() to MovePlayer(),
 * which first cancels running actions. `toggleState` is true while the camera is released, and
 * ReleaseMainCamera() is the one place that flips it.
 */
#include "combat/MovePlayerAndCamera.h"

#include "combat/CameraControl.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/Ironsights.h"
#include "combat/PlayerCharacter.h"
#include "combat/PlayerWeapons.h"
#include "combat/SmoothMouseLook.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

namespace game {

engine::ClassWide<engine::Ref<MovePlayerAndCamera>> MovePlayerAndCamera::Instance;

void MovePlayerAndCamera::reflect(engine::Reflector<MovePlayerAndCamera>& r) {
    using M = MovePlayerAndCamera;
    r.field("moveCamPitch", &M::moveCamPitch)
        .field("moveCamYaw", &M::moveCamYaw)
        .field("MovePlayer1", &M::MovePlayer1)
        .method("CancelPlayerActions", &M::CancelPlayerActions)
        .method("ReleaseMainCamera", &M::ReleaseMainCamera)
        .method("ReleaseMainCameraAndMovePlayer", &M::ReleaseMainCameraAndMovePlayer)
        .method("ToggleGuiDisplay", &M::ToggleGuiDisplay)
        .method("ToggleCinemaCamera", &M::ToggleCinemaCamera)
        .method("TogglePlayerCharacterVisibility", &M::TogglePlayerCharacterVisibility);
}

void MovePlayerAndCamera::start() {
    if (CinemaCameraObj) CinemaCameraObj->setActive(false);
    if (engine::Camera* cam = engine::Camera::main(engine())) MainCameraObj = &cam->gameObject();
    CameraControlComponent = CameraControl::ofMainCamera(engine());
    if (CameraControl* cc = CameraControlComponent.get()) {
        FPSPlayerObj = cc->playerObj;
        FPSWeaponsObj = cc->weaponObj;
        MouseLookComponent = cc->MouseLookComponent;
        // The rig's camera object is taken as the main camera's parent, which has to be read now,
        // because ReleaseMainCamera() later detaches the camera.
        if (MainCameraObj) FPSCameraObj = MainCameraObj->parent();
        if (!MouseLookComponent && FPSCameraObj)
            MouseLookComponent = FPSCameraObj->getComponent<SmoothMouseLook>();
        PlayerCharacterObj = cc->PlayerCharacterObj;
        PlayerCharacterComponent = cc->PlayerCharacterComponent;
    }
    if (FPSPlayerObj) {
        FPSPlayerComponent = FPSPlayerObj->getComponent<FPSPlayer>();
        FPSWalkerComponent = FPSPlayerObj->getComponent<FPSRigidBodyWalker>();
        IronsightsComponent = FPSPlayerObj->getComponent<Ironsights>();
    }
    if (FPSWeaponsObj)
        PlayerWeaponsComponent = FPSWeaponsObj->getComponentInChildren<PlayerWeapons>(true);
    // Without a body from CameraControl, the scene is searched for one.
    if (!PlayerCharacterComponent) {
        if (PlayerCharacter* pc = engine().findObjectOfType<PlayerCharacter>()) {
            PlayerCharacterComponent = pc;
            PlayerCharacterObj = &pc->gameObject();
        }
    }
    noCrosshair = FPSPlayerComponent ? !FPSPlayerComponent->crosshairEnabled : false;
    // Set last, so that whoever reaches the component through Instance finds its references
    // already gathered.
    Instance = this;
}

void MovePlayerAndCamera::update() {
    // The delay holds back the keys alone; a MovePlayer1 request is served from the first update
    // on.
    if (time().timeSinceLevelLoad() > kShortcutDelay) {
        const engine::Input& in = input();
        if (in.keyDown("Insert")) moveToTarget();
        if (in.keyDown("Delete")) ReleaseMainCamera();
        if (in.keyDown("End")) ReleaseMainCameraAndMovePlayer();
    }
    if (MovePlayer1) {
        moveToTarget();
        // The request is cleared even when the move could not be made, so a missing target or
        // inactive player drops it instead of retrying every frame.
        MovePlayer1 = false;
    }
}

void MovePlayerAndCamera::moveToTarget() {
    if (!movePos) {
        if (!warnedNoTarget_)
            log().warning("MovePlayerAndCamera: no movePos to move the player to");
        warnedNoTarget_ = true;
        return;
    }
    // movePos marks the spot under the feet, while MovePlayer() expects the capsule's centre, half
    // a capsule higher. With a half height of 1, a target at y = 0 puts the player at y = 1, and
    // MovePlayer() takes the same 1 off again for the visible body.
    const float half = FPSWalkerComponent ? FPSWalkerComponent->capsuleHalfHeight()
                                          : FPSRigidBodyWalker::kDefaultHalfHeight;
    MovePlayer(movePos->transform().position() + engine::Vec3::up() * half, moveCamYaw,
               moveCamPitch);
}

void MovePlayerAndCamera::MovePlayer(const engine::Vec3& position, float camYaw, float camPitch) {
    // This comes before the cancelling, so a refused move leaves running actions alone.
    if (!FPSPlayerObj || !FPSPlayerObj->activeInHierarchy()) return;
    CancelPlayerActions();
    const float now = time().time();
    if (CameraControlComponent) CameraControlComponent->movingTime = now;
    if (MouseLookComponent) MouseLookComponent->playerMovedTime = now;

    FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    const float camHeight = walker ? walker->standingCamHeight : 0.f;
    const engine::Vec3 camPoint = position + engine::Vec3::up() * camHeight;
    // All three camera points are overwritten together, so none of them still holds the old place.
    if (CameraControl* cc = CameraControlComponent.get())
        cc->targetPos = cc->camPos = cc->tempLerpPos = camPoint;

    FPSPlayerObj->transform().setPosition(position);
    // A placed player starts at rest (a fall before the move does not carry over).
    if (auto* body = FPSPlayerObj->getComponent<engine::Rigidbody>()) body->setVelocity({});
    if (walker) walker->placed(position);
    if (FPSCameraObj) FPSCameraObj->transform().setPosition(camPoint);
    if (FPSWeaponsObj && FPSCameraObj)
        FPSWeaponsObj->transform().setPosition(FPSCameraObj->transform().position());
    const float half =
        walker ? walker->capsuleHalfHeight() : FPSRigidBodyWalker::kDefaultHalfHeight;
    if (PlayerCharacterObj) {
        const engine::Vec3 bodyPos = position - engine::Vec3::up() * half;
        PlayerCharacterObj->transform().setPositionAndRotation(
            bodyPos, FPSPlayerObj->transform().rotation());
        if (PlayerCharacter* pc = PlayerCharacterComponent.get()) {
            // The body component keeps its own copies of the position, which have to agree with
            // the transform just set.
            pc->tempBodyPosition = bodyPos;
            pc->verticalPos = bodyPos.y;
        }
    }

    // Zero stands for keeping the view, and it covers the pitch as well: a yaw of 0 with a pitch
    // of 10 turns nothing.
    if (camYaw != 0) {
        // The pitch changes sign on the way into the rotation: a camPitch of 10 becomes -10 about
        // the x axis, while `rotationY` below keeps +10.
        const engine::Quat view = engine::Quat::euler(-camPitch, camYaw, 0);
        if (FPSCameraObj) FPSCameraObj->transform().setRotation(view);
        if (FPSWeaponsObj) FPSWeaponsObj->transform().setRotation(view);
        if (SmoothMouseLook* look = MouseLookComponent.get()) {
            // The mouse look holds angles of its own. They are set to the same view, with recoil
            // and base rotations cleared, so that its state matches the transforms.
            look->rotationX = camYaw;
            look->rotationY = camPitch;
            look->horizontalDelta = look->recoilX = look->recoilY = 0;
            look->xQuaternion = look->yQuaternion = look->originalRotation =
                engine::Quat::identity();
        }
        // The player object takes the yaw without the pitch, which keeps it upright when the view
        // is tilted.
        FPSPlayerObj->transform().setRotation(engine::Quat::euler(0, camYaw, 0));
    }
}

// Brings weapons, walker, zoom and body back to rest. It runs before a move and on the return from
// the cinema camera, and it copes with any missing part, including an inventory without a current
// weapon.
void MovePlayerAndCamera::CancelPlayerActions() {
    PlayerWeapons* inv = PlayerWeaponsComponent.get();
    WeaponBehavior* weapon = inv ? inv->CurrentWeaponBehaviorComponent.get() : nullptr;
    // Routines are stopped before the flags below are reset; one still running could set them
    // again afterwards.
    if (inv) inv->stopAllRoutines();
    if (weapon) weapon->stopAllRoutines();
    if (FPSRigidBodyWalker* w = FPSWalkerComponent.get()) w->cancelActions();
    if (inv) {
        inv->pullGrenadeState = inv->grenadeThrownState = inv->offhandThrowActive = false;
        inv->cameraToggleState = true;
    }
    if (FPSPlayerComponent) FPSPlayerComponent->zoomed = false;
    if (Ironsights* s = IronsightsComponent.get()) {
        s->reloading = false;
        s->switchMove = 0;
        // Current and target field of view both go to the default, so no zoom is left to finish.
        s->nextFov = s->newFov = s->defaultFov;
    }
    if (PlayerCharacter* pc = PlayerCharacterComponent.get()) {
        // These values are reset ahead of SelectCurrentWeapon() so that it runs with them in
        // place.
        pc->lastWeapon = -1;
        pc->fireTime = pc->reloadStartTime = PlayerCharacter::kLongPast;
        pc->SelectCurrentWeapon();
    }
    if (weapon) weapon->CancelWeaponPull(true);
}

// Weapons and body are switched as whole objects, the camera control and mouse look as components.
// The player object is left alone, so MovePlayer() still works while the rig is hidden.
void MovePlayerAndCamera::showRig(bool on) {
    if (FPSWeaponsObj) FPSWeaponsObj->setActive(on);
    if (PlayerCharacterObj) PlayerCharacterObj->setActive(on);
    if (CameraControlComponent) CameraControlComponent->setEnabled(on);
    if (MouseLookComponent) MouseLookComponent->setEnabled(on);
}

void MovePlayerAndCamera::ReleaseMainCamera() {
    if (toggleState) {
        // Back to the first-person view: the main camera returns to the rig.
        if (MainCameraObj && FPSCameraObj) {
            MainCameraObj->setParent(FPSCameraObj.get(), false);
            // The zero local pose puts the camera exactly on its parent, whatever pose it had
            // while free.
            MainCameraObj->transform().setLocalPosition({});
            MainCameraObj->transform().setLocalRotation(engine::Quat::identity());
        }
        showRig(true);
        CancelPlayerActions();
        toggleGuiState = !toggleGuiState;
    } else {
        // The rig goes first, so that camera control and mouse look are disabled before the camera
        // is placed.
        showRig(false);
        if (MainCameraObj && CinemaCameraObj) {
            // Detaching keeps later movement of the rig from carrying the camera along. Without a
            // cinema camera object it stays attached where it is.
            MainCameraObj->setParent(nullptr);
            MainCameraObj->transform().setPositionAndRotation(
                CinemaCameraObj->transform().position(), CinemaCameraObj->transform().rotation());
        }
        // A zoom in progress would otherwise stay on the released camera.
        if (MainCameraObj && IronsightsComponent)
            if (auto* cam = MainCameraObj->getComponent<engine::Camera>())
                cam->fieldOfView = IronsightsComponent->defaultFov;
    }
    toggleState = !toggleState;
}

void MovePlayerAndCamera::ReleaseMainCameraAndMovePlayer() {
    // The state is read first because the next call flips it. The first use therefore just
    // releases the camera, and the second brings it back and moves the player.
    const bool wasCinema = toggleState;
    ReleaseMainCamera();
    if (wasCinema) moveToTarget();
}

void MovePlayerAndCamera::ToggleCinemaCamera() {
    // This uses the state before the flip: while in first person the cinema object is switched on,
    // and ReleaseMainCamera() then copies its pose.
    if (CinemaCameraObj) CinemaCameraObj->setActive(!toggleState);
    ReleaseMainCamera();
}

void MovePlayerAndCamera::TogglePlayerCharacterVisibility() {
    // The flag means hidden, so the first call sets it to true and switches the body off.
    playerModelToggleState = !playerModelToggleState;
    if (PlayerCharacterObj) PlayerCharacterObj->setActive(!playerModelToggleState);
}

}  // namespace game
