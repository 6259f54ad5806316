// bulletRotation: the end of the action shot, and everything the bullet and the fly-in path
// ask of the shooter that started it: the sniper rifle when there is one, else the inventory.
#include "combat/FPSInputController.h"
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
#include "engine/ui/Image.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "shell/ButtonScript.h"

namespace game {

namespace {

// Callers may pass an empty reference: a null object, or one without a listener, changes nothing.
void listenerOf(engine::GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* ears = obj->getComponent<engine::AudioListener>()) ears->setEnabled(on);
}

}  // namespace

// --- The sniper rifle's side ---------------------------------------------------------------

bulletRotation::PathEnd bulletRotation::pathEnded() {
    // A rifle that has not raised its flag does not settle the matter: the inventory's flag is
    // still read.
    if (Gun* gun = Gun::Instance.get(); gun && gun->CurvyPathEnd) return PathEnd::Rifle;
    PlayerWeapons* inv = PlayerWeapons::Instance.get();
    return inv && inv->CurvyPathEnd ? PathEnd::Inventory : PathEnd::None;
}

void bulletRotation::markPathEnd() {
    // Unlike pathEnded, this chooses by presence: when a rifle exists, only its flag is raised and
    // the inventory's stays as it was.
    if (Gun* gun = Gun::Instance.get())
        gun->CurvyPathEnd = true;
    else if (PlayerWeapons* inv = PlayerWeapons::Instance.get())
        inv->CurvyPathEnd = true;
}

void bulletRotation::markCloseToTarget() {
    if (Gun* gun = Gun::Instance.get())
        gun->CloseToHitTarget = true;
    else if (PlayerWeapons* inv = PlayerWeapons::Instance.get())
        inv->CloseToHitTarget = true;
}

void bulletRotation::rifleListener(Gun& gun, bool on) {
    if (engine::Camera* scope = gun.NormalCamera.get()) listenerOf(&scope->gameObject(), on);
}

void bulletRotation::restoreRifle(Gun& gun) {
    rifleListener(gun, true);
    gun.ActionSlowMotion = false;
    if (gun.Model_ActionCam) gun.Model_ActionCam->setActive(false);
    if (gun.inputControl) gun.inputControl->setEnabled(true);
    if (gun.gameplayGUI) gun.gameplayGUI->alpha = 1;
    if (gun.ActionCam_painFadeComponenet)
        if (auto* img = gun.ActionCam_painFadeComponenet->getComponent<engine::Image>())
            img->setEnabled(true);
    // The flag belongs to the rifle and outlives the bullet. Left raised, it would make the next
    // bullet treat its path as ended on its first frame.
    gun.CurvyPathEnd = false;
    if (engine::Camera* scope = gun.NormalCamera.get()) scope->gameObject().setActive(true);
    gun.DisableZoomForActionCam();
}

// --- The inventory's side ------------------------------------------------------------------

void bulletRotation::restoreInventory(PlayerWeapons& inv) {
    // Fetched once because it is needed twice: its listener is switched on here, its object
    // activated further down.
    engine::Camera* camera = inv.NormalCamera.get();
    if (camera) listenerOf(&camera->gameObject(), true);
    inv.ActionSlowMotion = false;
    if (inv.cameraRotation) inv.cameraRotation->setEnabled(true);
    if (inv.Model_ActionCam) inv.Model_ActionCam->setActive(false);
    if (inv.inputControl) inv.inputControl->setEnabled(true);
    if (inv.gameplayGUI) inv.gameplayGUI->alpha = 1;
    // Lowered for the same reason as the rifle's flag: the next bullet reads it through pathEnded.
    inv.CurvyPathEnd = false;
    if (camera) camera->gameObject().setActive(true);
    if (inv.weaponBehaviour) inv.weaponBehaviour->setEnabled(true);
}

// --- The end -------------------------------------------------------------------------------

void bulletRotation::DisableActionCam() {
    Gun* gun = Gun::Instance.get();
    PlayerWeapons* inv = PlayerWeapons::Instance.get();
    // Both flags are cleared before the check for a live bullet, so a call without one still takes
    // both shooters out of slow motion.
    if (inv) inv->ActionSlowMotion = false;
    if (gun) gun->ActionSlowMotion = false;
    if (!insctance) return;

    // Needed although nearTarget thaws them too: a bullet that ends before its detach distance, or
    // has no target, never got that far.
    EnemiesManager::GetInstance(engine()).UnFreezeEnemies();
    engine::Time& t = engine().time();
    t.setFixedDeltaTime(kFixedStep);
    t.setTimeScale(1);
    listenerOf(Cam.get(), false);

    // Only one shooter is restored, and the rifle goes first, the same preference as in
    // markPathEnd.
    if (gun)
        restoreRifle(*gun);
    else if (inv)
        restoreInventory(*inv);

    if (ButtonScript* menu = ButtonScript::Instance.get()) menu->EnableMusicBecauseOfActionCam();
    // Set again so that the scale is 1 when EnableObj runs, whatever the calls in between have
    // done to it.
    t.setTimeScale(1);
    if (GameOverAndCompleteHandler* end = GameOverAndCompleteHandler::Instance.get())
        end->EnableObj();
    // A detached camera no longer has the bullet as its parent, so destroying the bullet would
    // leave it in the scene.
    if (Cam) engine().destroy(*Cam);
    Target = nullptr;
    // Shared by the whole class, so it would outlive this bullet and could become the next rifle
    // shot's target in pathEnd.
    SniperTarget = nullptr;
    t.setFixedDeltaTime(kFixedStep);
    engine().destroy(gameObject());
}

}  // namespace game
