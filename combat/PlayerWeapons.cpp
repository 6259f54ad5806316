/*
 * Runs the player's weapon inventory. start resolves the references, hides the weapons and selects
 * the first one; update then turns input into switches, drops and grenade throws. Each change of
 * weapon goes through SelectWeapon, a routine that checks the request, lowers the old weapon,
 * waits, and then raises the new one. currentWeapon and CurrentWeaponBehaviorComponent therefore
 * still name the old weapon during the wait, while switching and switchTime tell the rest of the
 * code that a change is under way.
 */
#include "combat/PlayerWeapons.h"

#include <cmath>

#include "combat/CameraControl.h"
#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/WeaponBehavior.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderable.h"

namespace game {

engine::ClassWide<engine::Ref<PlayerWeapons>> PlayerWeapons::Instance;
engine::ClassWide<bool> PlayerWeapons::isSlowMoTrue{false};

void PlayerWeapons::reflect(engine::Reflector<PlayerWeapons>& r) {
    using P = PlayerWeapons;
    // invoke and cancelInvoke find methods by these names, so a method called with a delay must be
    // registered here.
    r.field("currentWeapon", &P::currentWeapon)
        .field("totalWeapons", &P::totalWeapons)
        .field("currentGrenade", &P::currentGrenade)
        .method(method::kGernadeThrow, &P::GernadeThrow)
        .method(method::kThrowGernade, &P::ThrowGernade)
        .method(method::kWeaponChangeAfterGernadeThrow, &P::WeaponChangeAfterGernadeThrow)
        .method(method::kActiveGernadeButton, &P::ActiveGernadeButton)
        .method(method::kDeactiveModel, &P::DeactiveModel)
        .method("DeactiveGrenadeButtonObj", &P::DeactiveGrenadeButtonObj)
        .method("ActiveSlowMotion", &P::ActiveSlowMotion)
        .method("GiveAllWeaponsAndAmmo", &P::GiveAllWeaponsAndAmmo);
}

// Gives null for an index out of range, an empty slot and an object without a WeaponBehavior
// alike, so callers can pass any index and test the result alone.
WeaponBehavior* PlayerWeapons::behaviourAt(int index) const {
    if (index < 0 || size_t(index) >= weaponOrder.size() || !weaponOrder[size_t(index)])
        return nullptr;
    return weaponOrder[size_t(index)]->getComponent<WeaponBehavior>();
}

float PlayerWeapons::sinceLoad() const {
    return time().timeSinceLevelLoad();
}

void PlayerWeapons::trigger(engine::Animator* a, std::string_view name) const {
    if (a) a->setTrigger(name);
}

void PlayerWeapons::startSwitch(int slot, bool isOffhandThrow, bool endOffhandThrow) {
    startRoutine(SelectWeapon(slot, isOffhandThrow, endOffhandThrow));
}

void PlayerWeapons::start() {
    ActionSlowMotion = false;
    invoke(method::kDeactiveModel, kDeactiveModelDelay);
    applyMission();
    WeaponBehavior* first = behaviourAt(firstWeapon);
    if (first) first->haveWeapon = true;
    findReferences();
    CurrentWeaponBehaviorComponent = first;
    // A weapon's number is its slot. It has to be set before the grenade's number is read just
    // below, and cameraActionReset later uses it to select the held weapon again.
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (WeaponBehavior* w = behaviourAt(int(i))) w->weaponNumber = int(i);
    currentGrenade = 0;
    if (WeaponBehavior* g = grenadeAt(0)) {
        GrenadeWeaponBehaviorComponent = g;
        grenadeWeapon = g->weaponNumber;
    }
    // The weapons are all hidden before the first switch, which shows the chosen one again.
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (weaponOrder[i]) weaponOrder[i]->setActive(false);
    if (first)
        startSwitch(firstWeapon);
    else
        log().warning("PlayerWeapons: first weapon slot {0} holds no weapon", firstWeapon);
    // The backup weapon can't be dropped by the player and isn't counted, so this must come before
    // UpdateTotalWeapons.
    if (WeaponBehavior* backup = behaviourAt(backupWeapon)) {
        backup->droppable = false;
        backup->addsToTotalWeaps = false;
    } else {
        log().warning("PlayerWeapons: backup weapon slot {0} holds no weapon", backupWeapon);
    }
    UpdateTotalWeapons();
    // A light assigned beforehand is kept; otherwise the first active directional light is taken.
    if (!sunLightObj)
        for (engine::Light* l : engine().findObjectsOfType<engine::Light>())
            if (l->type == engine::LightType::Directional && l->gameObject().activeInHierarchy()) {
                sunLightObj = &l->gameObject();
                break;
            }
}

void PlayerWeapons::findReferences() {
    if (engine::Camera* cam = engine::Camera::main(engine())) {
        mainCamObj = &cam->gameObject();
        if (!NormalCamera) NormalCamera = cam;
    }
    CameraControlComponent = CameraControl::ofMainCamera(engine());
    if (CameraControl* cc = CameraControlComponent.get()) {
        playerObj = cc->playerObj;
        cameraObj = cc->gameObject().parent();
    }
    engine::GameObject* player = playerObj.get();
    // The camera's player reference goes first, and the FPSPlayer instance stands in when there is
    // none. With neither, the player's components stay unset, and inventoryInput then returns
    // early.
    if (!player && FPSPlayer::Instance) player = &FPSPlayer::Instance->gameObject();
    if (player) {
        playerObj = player;
        FPSWalkerComponent = player->getComponent<FPSRigidBodyWalker>();
        InputComponent = player->getComponent<InputControl>();
        FPSPlayerComponent = player->getComponent<FPSPlayer>();
        IronsightsComponent = player->getComponent<Ironsights>();
        // Every call adds another source to the player, so this belongs in start and not in a
        // repeated refresh. A spatial blend of 0 plays the switch sound flat, without distance or
        // direction.
        auto& src = player->addComponent<engine::AudioSource>();
        src.spatialBlend = 0;
        src.playOnAwake = false;
        aSource = &src;
    }
    weaponBehaviors.clear();
    for (WeaponBehavior* w : gameObject().getComponentsInChildren<WeaponBehavior>(true))
        weaponBehaviors.push_back(w);
    aSources.clear();
    for (engine::AudioSource* s : gameObject().getComponents<engine::AudioSource>())
        aSources.push_back(s);
}

// Counts afresh, so it must be called after ownership or addsToTotalWeaps changes. With slots 1, 3
// and 5 owned and slot 1 the backup, the total is 2.
void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (size_t i = 1; i < weaponOrder.size(); ++i)  // slot 0 never counts
        if (WeaponBehavior* w = behaviourAt(int(i)); w && w->haveWeapon && w->addsToTotalWeaps)
            ++totalWeapons;
}

void PlayerWeapons::update() {
    slowMotion();
    cameraActionReset();
    if (grenadeThrownState) {
        startSwitch(prevWepToGrenIndex, false, true);
        pullGrenadeState = grenadeThrownState = offhandThrowActive = false;
    }
    inventoryInput();
    const float now = time().time();
    // Worked out after the input, so inventoryInput sees the value of the frame before, or the
    // true that SelectWeapon has set. A switch asked for inside the window is ignored and not
    // queued.
    switching = now < switchTime + kSwitchTime;
    if (now > grenDisplayTime + kGrenadeDisplay) displayingGrenade = false;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchTime;
    pauseAudio();
}

// Runs once per raised cameraToggleState: the held weapon is selected again through the normal
// switch, and the gun and camera angles left by the camera action go back to zero.
void PlayerWeapons::cameraActionReset() {
    if (!cameraToggleState) return;
    cameraToggleState = false;
    WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    if (!cur) return;
    startSwitch(cur->weaponNumber);
    CurWeaponObjAnimatorComponent = cur->gameObject().getComponent<engine::Animator>();
    trigger(CurWeaponObjAnimatorComponent.get(), anim::kIdleForward);
    cur->gunAnglesTarget = {};
    if (CameraControl* cc = CameraControlComponent.get()) cc->CameraAnglesAnim = {};
    if (cur->bulletsToReload <= 1 && cur->weaponNumber != 0)
        trigger(CurWeaponObjAnimatorComponent.get(), anim::kNeutral);
    if (engine::Animator* camAnim = cur->CameraAnimatorComponent.get()) {
        camAnim->speed = 1;
        camAnim->setTrigger(anim::kCamIdle);
    }
}

// Stops the second audio source while time stands still. audioPaused records that the pause came
// from here, so a source that was silent beforehand is not started when time runs again. With
// fewer than two sources there is nothing to do.
void PlayerWeapons::pauseAudio() {
    engine::AudioSource* src = aSources.size() > 1 ? aSources[1].get() : nullptr;
    if (!src) return;
    if (time().timeScale() == 0) {
        if (src->isPlaying()) {
            src->pause();
            audioPaused = true;
        }
    } else if (audioPaused) {
        src->unPause();
        audioPaused = false;
    }
}

void PlayerWeapons::inventoryInput() {
    InputControl* in = InputComponent.get();
    const FPSRigidBodyWalker* w = FPSWalkerComponent.get();
    const WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    const FPSPlayer* player = FPSPlayerComponent.get();
    // Input waits until the level has settled, and is ignored while time is stopped, during a
    // switch, in a sprint off the ground, and while the camera toggle or a carried object occupies
    // the player.
    if (!in || !w || sinceLoad() <= kLevelSettle || time().timeScale() <= 0 || switching ||
        (!w->grounded && w->sprintActive) || in->toggleCameraHold || w->holdingObject)
        return;
    // Firing blocks the inventory, except for a dead player: he must get through to the drop below
    // even if he died with the trigger held.
    if (cur && cur->shooting && !(player && player->hitPoints < 1)) return;
    // Warned once, since a held button would otherwise log on every frame.
    if ((in->selectGrenPress || in->grenadeHold) && grenadeOrder.empty() && !warnedNoGrenades_) {
        log().warning("PlayerWeapons: grenadeOrder is empty; no grenade to select or throw");
        warnedNoGrenades_ = true;
    }
    grenadeSelect();
    if (WeaponBehavior* g = GrenadeWeaponBehaviorComponent.get();
        g && currentWeapon != grenadeWeapon && g->ammo > 0 && !displayingGrenade &&
        in->grenadeHold && !pullGrenadeState &&
        !(CameraControlComponent && CameraControlComponent->rotating)) {
        if (WeaponBehavior* c = CurrentWeaponBehaviorComponent.get()) c->CancelWeaponPull(false);
        offhandThrowActive = true;
        // Remembered before the switch, because update returns to this slot once the grenade has
        // been thrown.
        prevWepToGrenIndex = currentWeapon;
        startSwitch(grenadeWeapon, true, false);
        pullGrenadeState = true;
        grenadeThrownState = false;
    }
    // Placed after the grenade code, so a sprint switch holds back dropping and cycling but not an
    // offhand throw.
    if (sprintSwitching) return;
    WeaponBehavior* held = CurrentWeaponBehaviorComponent.get();
    if ((in->dropPress || in->xboxDpadDownPress) && currentWeapon != 0 && !pullGrenadeState &&
        !w->sprintActive && held && held->droppable && !held->dropWillDupe)
        DropWeapon(currentWeapon);
    // Death drops the held weapon once, guarded by deadDropped. droppable is forced on first, so a
    // backup weapon falls too, and the muzzle flash is switched off because death may have come in
    // the middle of a shot.
    if (player && player->hitPoints < 1 && !deadDropped && held) {
        held->droppable = true;
        if (held->muzzleFlash)
            if (auto* r = held->muzzleFlash->getComponent<engine::Renderable>())
                r->setEnabled(false);
        deadDropped = true;
        DropWeapon(currentWeapon);
    }
    cycleInput();
}

void PlayerWeapons::cycleInput() {
    const InputControl* in = InputComponent.get();
    if (time().timeScale() > 0) {
        const bool rotating = CameraControlComponent && CameraControlComponent->rotating;
        // The wheel is ignored while the camera is rotating, but buttons still work. After a drop,
        // dropWeapon moves on to the next slot without any input as long as counted weapons
        // remain.
        if ((in->mouseWheel < 0 && !rotating) || in->selectPrevPress || in->xboxDpadLeftPress) {
            if (const int slot = previousSlot(); slot >= 0) startSwitch(slot);
        } else if ((in->mouseWheel > 0 && !rotating) || in->selectNextPress ||
                   in->xboxDpadRightPress || (dropWeapon && totalWeapons > 0)) {
            if (const int slot = nextSlot(); slot >= 0) startSwitch(slot);
        }
    }
    // The position in this array is the slot number, with the holster button at slot 0. The first
    // pressed button wins and ends the loop below, even if its slot is missing or already held.
    const bool direct[] = {in->holsterPress,     in->selectWeap1Press, in->selectWeap2Press,
                           in->selectWeap3Press, in->selectWeap4Press, in->selectWeap5Press,
                           in->selectWeap6Press, in->selectWeap7Press, in->selectWeap8Press,
                           in->selectWeap9Press};
    for (int slot = 0; slot < 10; ++slot)
        if (direct[slot]) {
            if (size_t(slot) < weaponOrder.size() && slot != currentWeapon) startSwitch(slot);
            break;
        }
}

// The held slot is refused, so neither search can return it. skipBackup leaves the backup weapon
// out of the automatic choice after a drop.
bool PlayerWeapons::selectable(int slot, bool skipBackup) const {
    const WeaponBehavior* w = behaviourAt(slot);
    return w && w->haveWeapon && w->cycleSelect && slot != currentWeapon &&
           !(skipBackup && slot == backupWeapon);
}

// Searches downwards and then wraps. With ten slots, slot 2 held and only slot 7 owned besides, it
// tries 1 and 0, then 9 and 8, and returns 7. The result is -1 when there is no other weapon to
// take.
int PlayerWeapons::previousSlot() const {
    const int last = int(weaponOrder.size()) - 1;
    for (int i = currentWeapon - 1; i >= 0; --i)
        if (selectable(i)) return i;
    for (int i = last; i >= 0; --i)  // past slot 0: once more from the top
        if (selectable(i)) return i;
    return -1;
}

int PlayerWeapons::nextSlot() const {
    const int last = int(weaponOrder.size()) - 1;
    for (int i = currentWeapon + 1; i <= last; ++i)
        if (selectable(i, dropWeapon)) return i;
    // The last slot can be left out here: the first loop has tried it, or it is the held one,
    // which selectable refuses.
    for (int i = 0; i < last; ++i)  // past the last slot: once more from slot 0
        if (selectable(i, dropWeapon)) return i;
    return -1;
}

// Keeps the inventory object at the camera; SelectWeapon parks the hidden weapons at this same
// position.
void PlayerWeapons::lateUpdate() {
    if (mainCamObj) transform().setPosition(mainCamObj->transform().position());
}

// Switches to slot index in two halves around a wait. The first checks the request, ends whatever
// the old weapon was doing and lowers it; the second walks all slots, raises the chosen weapon and
// hides the others. isOffhandThrow lets through a weapon that cycling leaves out, and
// endOffhandThrow marks the return from a throw. A refused request has already changed
// PreviousWeaponIndex and cleared dropWeapon, but leaves the held weapon and the switch timing
// alone.
engine::Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    PreviousWeaponIndex = currentWeapon;
    if (mainCamObj) CameraAnimatorComponent = mainCamObj->getComponent<engine::Animator>();
    if (WeaponBehavior* out = behaviourAt(currentWeapon))
        WeaponObjAnimatorComponent = out->gameObject().getComponent<engine::Animator>();
    dropWeapon = false;
    WeaponBehavior* next = behaviourAt(index);
    if (!next) {
        log().warning("PlayerWeapons: no weapon in slot {0}; the switch is refused", index);
        co_return;
    }
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    // Slot 0 may be selected without being owned, since the next step takes its ownership away
    // whenever another slot is chosen.
    if ((!next->haveWeapon && index != 0) || (!next->cycleSelect && !isOffhandThrow) ||
        (walker && walker->hideWeapon) || pullGrenadeState)
        co_return;
    // With ownership cleared, cycling passes over slot 0; its direct button still reaches it.
    if (index != 0)
        if (WeaponBehavior* g = behaviourAt(0)) g->haveWeapon = false;
    if (FPSPlayer::Instance) FPSPlayer::Instance->zoomed = false;
    WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    // The old weapon stays active through the wait, so its light has to be put out now and not
    // when the object is hidden.
    if (cur && cur->useLight) {
        if (cur->lightConeMesh) cur->lightConeMesh->setEnabled(false);
        if (cur->spot) cur->spot->setEnabled(false);
        if (cur->point) cur->point->setEnabled(false);
    }
    Ironsights* sights = IronsightsComponent.get();
    if (cur) {
        // This reads sights->reloading, so it must come before the flag is cleared below. A reload
        // that doesn't swap the whole clip is broken off: its animation goes to neutral and its
        // count of loaded rounds starts again from zero.
        if (!cur->wholeClip() && sights && sights->reloading) {
            trigger(cur->gameObject().getComponent<engine::Animator>(), anim::kNeutral);
            cur->bulletsReloaded = 0;
        }
        cur->stopReload();
    }
    if (sights) sights->reloading = false;
    // Opens the window in which update keeps switching true; the body's switch pose is timed from
    // the same stamp.
    switchTime = time().time();
    switching = true;
    // The selection made while the level starts passes without sound or camera motion.
    if (sinceLoad() > kSoundSettle) {
        if (!offhandThrowActive && !displayingGrenade && aSource && changesnd)
            aSource->playOneShot(changesnd, 1);
        if (next->gameObject().name() == weapon::kFragGrenade && next->ammo >= 1) {
            GernadeIsThrowing = true;
            // Drops a throw that is still pending, so choosing the grenade again restarts the
            // delay instead of leaving two throws scheduled.
            cancelInvoke(method::kThrowGernade);
            invoke(method::kThrowGernade, kThrowDelay);
        }
        if (engine::Animator* camAnim = CameraAnimatorComponent.get()) {
            camAnim->speed = 1;
            camAnim->setTrigger(anim::kCamSwitch);
        }
    }
    // Read once, before the wait, so the old weapon goes down and the new one comes up in the same
    // style even if the player stops running in between.
    const bool runPose = walker && (walker->canRun || walker->proneMove);
    if (cur && cur->gameObject().activeSelf()) {
        if (runPose) {
            trigger(WeaponObjAnimatorComponent.get(), anim::kSprintBack);
            cur->sprintAnimState = true;
        } else {
            trigger(WeaponObjAnimatorComponent.get(), anim::kSwitch);
        }
    }
    // Also fixed before the wait. A switch started during the level's first moments skips both the
    // lowering and the wait, and shows the new weapon directly in its idle pose.
    const bool settled = sinceLoad() > kLevelSettle;
    if (settled) {
        if (sights)
            sights->switchMove =
                next->verticalWeapon && !isOffhandThrow ? kSwitchMoveVertical : kSwitchMove;
        co_await engine::WaitSeconds{kSwitchWait};
    }
    if (!behaviourAt(index)) co_return;  // the weapon went while the old one was lowered
    for (size_t i = 0; i < weaponOrder.size(); ++i) {
        engine::GameObject* obj = weaponOrder[i].get();
        if (!obj) continue;
        CurWeaponObjAnimatorComponent = obj->getComponent<engine::Animator>();
        WeaponBehavior* w = obj->getComponent<WeaponBehavior>();
        if (int(i) == index) {
            // Sights, player, camera and inventory all take the new weapon in this one pass, with
            // no wait in between, so they can't be left pointing at different weapons from one
            // frame to the next.
            if (sights) {
                sights->gun = obj;
                sights->gunObj = obj;
                sights->WeaponBehaviorComponent = w;
            }
            if (FPSPlayer::Instance) FPSPlayer::Instance->WeaponBehaviorComponent = w;
            if (CameraControlComponent) CameraControlComponent->gun = obj;
            CurrentWeaponBehaviorComponent = w;
            obj->setActive(true);
            if (w && endOffhandThrow) {
                w->isOffhandThrow = true;
                // Backdating the stamp shortens the window in update: kSwitchTime minus
                // kEndOffhandLead remains from this moment, so the player can act sooner after a
                // throw.
                switchTime = time().time() - kEndOffhandLead;
            }
            if (w) w->InitializeWeapon();
            currentWeapon = index;
            engine::Vec3 p = obj->transform().localPosition();
            // Doubles the height's distance from kRaiseFrom, so the result depends on where the
            // weapon was left. With kRaiseFrom at -0.1, a height of -0.3 becomes -0.5, and a
            // height of -0.1 stays as it is.
            p.y = 2 * p.y - kRaiseFrom;
            obj->transform().setLocalPosition(p);
            if (settled) {
                if (sights) sights->switchMove = 0;
                if (runPose) {
                    trigger(CurWeaponObjAnimatorComponent.get(), anim::kSprintBack);
                    if (w) w->sprintAnimState = true;
                } else {
                    trigger(CurWeaponObjAnimatorComponent.get(), anim::kSwitchReverse);
                }
            } else {
                trigger(CurWeaponObjAnimatorComponent.get(), anim::kIdleForward);
            }
        } else {
            // Hidden weapons are brought back to the inventory's own position, which undoes any
            // offset from the time they were held.
            obj->transform().setPosition(transform().position());
            if (obj->activeSelf()) {
                trigger(CurWeaponObjAnimatorComponent.get(), anim::kSprintBack);
                if (WeaponBehavior* c = CurrentWeaponBehaviorComponent.get())
                    c->sprintAnimState = true;
            }
            if (w) w->sprintState = true;
            obj->setActive(false);
        }
    }
}

// Works on the list gathered by findReferences, so it has no effect before start. Totals aren't
// kept up to date by themselves, hence the recount at the end.
void PlayerWeapons::GiveAllWeaponsAndAmmo() {
    for (const auto& ref : weaponBehaviors)
        if (WeaponBehavior* w = ref.get()) {
            w->haveWeapon = true;
            w->ammo = w->maxAmmo;
        }
    UpdateTotalWeapons();
}

}  // namespace game
