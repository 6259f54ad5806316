// bulletRotation: the end of the action shot, and everything the bullet and the fly-in path
// ask of the shooter that started it: the sniper rifle when there is one, else the inventory.
// The rifle's side is kept to the few functions at the top of this file.
#include "combat/Gun.h"
#include "combat/InputControl.h"
#include "combat/NewFPSCameraRot.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/bulletRotation.h"
#include "enemies/EnemiesManager.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "shell/ButtonScript.h"

namespace game {

namespace {

void listenerOf(engine::GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* ears = obj->getComponent<engine::AudioListener>()) ears->setEnabled(on);
}

/// The rifle's scope camera: the first camera of its rig.
engine::Camera* scopeCamera(Gun& gun) {
    return gun.gameObject().root().getComponentInChildren<engine::Camera>(true);
}

}  // namespace

// --- The sniper rifle's side ---------------------------------------------------------------
// The rifle carries only its slow-motion flag so far: its path and near-target flags, scope
// camera, HUD and zoom are not there to read or restore yet. What the rig has is put back.

bulletRotation::PathEnd bulletRotation::pathEnded() {
    // The rifle's path flag is not there yet: only the inventory's can say so.
    PlayerWeapons* inv = PlayerWeapons::Instance.get();
    return inv && inv->CurvyPathEnd ? PathEnd::Inventory : PathEnd::None;
}

void bulletRotation::markPathEnd() {
    if (Gun::Instance) return;  // the rifle's path flag: not there yet
    if (PlayerWeapons* inv = PlayerWeapons::Instance.get()) inv->CurvyPathEnd = true;
}

void bulletRotation::markCloseToTarget() {
    if (Gun::Instance) return;  // the rifle's near-target flag: not there yet
    if (PlayerWeapons* inv = PlayerWeapons::Instance.get()) inv->CloseToHitTarget = true;
}

void bulletRotation::rifleListener(Gun& gun, bool on) {
    if (engine::Camera* scope = scopeCamera(gun)) listenerOf(&scope->gameObject(), on);
}

void bulletRotation::restoreRifle(Gun& gun) {
    rifleListener(gun, true);
    gun.ActionSlowMotion = false;
    engine::GameObject& rig = gun.gameObject().root();
    for (NewFPSCameraRot* look : rig.getComponentsInChildren<NewFPSCameraRot>(true))
        look->setEnabled(true);
    if (engine::Camera* scope = scopeCamera(gun)) scope->gameObject().setActive(true);
}

// --- The inventory's side ------------------------------------------------------------------

void bulletRotation::restoreInventory(PlayerWeapons& inv) {
    engine::Camera* camera = inv.NormalCamera.get();
    if (camera) listenerOf(&camera->gameObject(), true);
    inv.ActionSlowMotion = false;
    if (inv.cameraRotation) inv.cameraRotation->setEnabled(true);
    if (inv.Model_ActionCam) inv.Model_ActionCam->setActive(false);
    if (inv.inputControl) inv.inputControl->setEnabled(true);
    if (inv.gameplayGUI) inv.gameplayGUI->alpha = 1;
    inv.CurvyPathEnd = false;
    if (camera) camera->gameObject().setActive(true);
    if (inv.weaponBehaviour) inv.weaponBehaviour->setEnabled(true);
}

// --- The end -------------------------------------------------------------------------------

void bulletRotation::DisableActionCam() {
    Gun* gun = Gun::Instance.get();
    PlayerWeapons* inv = PlayerWeapons::Instance.get();
    if (inv) inv->ActionSlowMotion = false;
    if (gun) gun->ActionSlowMotion = false;
    if (!insctance) return;

    EnemiesManager::GetInstance(engine()).UnFreezeEnemies();
    engine::Time& t = engine().time();
    t.setFixedDeltaTime(kFixedStep);
    t.setTimeScale(1);
    listenerOf(Cam.get(), false);

    if (gun)
        restoreRifle(*gun);
    else if (inv)
        restoreInventory(*inv);

    if (ButtonScript* menu = ButtonScript::Instance.get()) menu->EnableMusicBecauseOfActionCam();
    t.setTimeScale(1);
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->EnableObj();
    if (Cam) engine().destroy(*Cam);
    Target = nullptr;
    SniperTarget = nullptr;
    t.setFixedDeltaTime(kFixedStep);
    engine().destroy(gameObject());
}

}  // namespace game
