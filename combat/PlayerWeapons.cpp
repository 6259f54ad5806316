#include "combat/PlayerWeapons.h"

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/InputControl.h"
#include "combat/Ironsights.h"
#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderable.h"

namespace game {

engine::ClassWide<engine::Ref<PlayerWeapons>> PlayerWeapons::Instance;

void PlayerWeapons::reflect(engine::Reflector<PlayerWeapons>& r) {
    r.field("currentWeapon", &PlayerWeapons::currentWeapon)
        .field("totalWeapons", &PlayerWeapons::totalWeapons);
}

WeaponBehavior* PlayerWeapons::behaviourAt(int index) const {
    if (index < 0 || size_t(index) >= weaponOrder.size() || !weaponOrder[size_t(index)])
        return nullptr;
    return weaponOrder[size_t(index)]->getComponent<WeaponBehavior>();
}

float PlayerWeapons::sinceLoad() const {
    return time().timeSinceLevelLoad();
}

void PlayerWeapons::start() {
    weaponBehaviors.clear();
    for (WeaponBehavior* w : gameObject().getComponentsInChildren<WeaponBehavior>(true))
        weaponBehaviors.push_back(w);
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (WeaponBehavior* w = behaviourAt(int(i))) w->weaponNumber = int(i);
    if (engine::Camera* cam = engine::Camera::main(engine())) mainCamObj = &cam->gameObject();
    if (FPSPlayer* p = FPSPlayer::Instance.get().get()) {
        FPSWalkerComponent = p->gameObject().getComponent<FPSRigidBodyWalker>();
        InputComponent = p->gameObject().getComponent<InputControl>();
        IronsightsComponent = p->gameObject().getComponent<Ironsights>();
    }
    if (!sunLightObj)
        for (engine::Light* l : engine().findObjectsOfType<engine::Light>())
            if (l->type == engine::LightType::Directional && l->gameObject().activeInHierarchy()) {
                sunLightObj = &l->gameObject();
                break;
            }
    UpdateTotalWeapons();
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (weaponOrder[i]) weaponOrder[i]->setActive(false);
    if (!behaviourAt(firstWeapon)) {
        log().warning("PlayerWeapons: first weapon slot {0} is empty", firstWeapon);
        return;
    }
    startRoutine(SelectWeapon(firstWeapon));
}

void PlayerWeapons::update() {
    selectionInput();
    const float now = time().time();
    switching = now < switchTime + kSwitchTime;
    sprintSwitching = now < sprintSwitchTime + kSprintSwitchTime;
}

bool PlayerWeapons::selectable(int slot) const {
    const WeaponBehavior* w = behaviourAt(slot);
    return w && w->haveWeapon && w->cycleSelect && slot != currentWeapon;
}

int PlayerWeapons::cycle(int from, int step) const {
    const int n = int(weaponOrder.size());
    for (int i = 1; i < n; ++i) {
        const int slot = ((from + step * i) % n + n) % n;
        if (selectable(slot)) return slot;
    }
    return -1;
}

void PlayerWeapons::selectionInput() {
    const InputControl* in = InputComponent.get();
    const FPSRigidBodyWalker* w = FPSWalkerComponent.get();
    const WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    if (!in || !w || sinceLoad() <= kLevelSettle || time().timeScale() <= 0 || switching ||
        sprintSwitching || (!w->grounded && w->sprintActive) || in->toggleCameraHold ||
        w->holdingObject || (cur && cur->shooting))
        return;
    int target = -1;
    if (in->selectPrevPress || in->xboxDpadLeftPress || in->mouseWheel < 0)
        target = cycle(currentWeapon, -1);
    else if (in->selectNextPress || in->xboxDpadRightPress || in->mouseWheel > 0)
        target = cycle(currentWeapon, 1);
    const bool direct[] = {in->holsterPress,     in->selectWeap1Press, in->selectWeap2Press,
                           in->selectWeap3Press, in->selectWeap4Press, in->selectWeap5Press,
                           in->selectWeap6Press, in->selectWeap7Press, in->selectWeap8Press,
                           in->selectWeap9Press};
    for (int slot = 0; slot < 10; ++slot)
        if (direct[slot]) {
            if (size_t(slot) < weaponOrder.size() && slot != currentWeapon) target = slot;
            break;
        }
    if (target >= 0) startRoutine(SelectWeapon(target));
}

void PlayerWeapons::lateUpdate() {
    if (mainCamObj) transform().setPosition(mainCamObj->transform().position());
}

engine::Routine PlayerWeapons::SelectWeapon(int index, bool isOffhandThrow, bool endOffhandThrow) {
    PreviousWeaponIndex = currentWeapon;
    WeaponBehavior* next = behaviourAt(index);
    if (!next) {
        log().warning("PlayerWeapons: no weapon in slot {0}", index);
        co_return;
    }
    const FPSRigidBodyWalker* walker = FPSWalkerComponent.get();
    if ((!next->haveWeapon && index != 0) || (!next->cycleSelect && !isOffhandThrow) ||
        (walker && walker->hideWeapon) || pullGrenadeState)
        co_return;
    if (index != 0)
        if (WeaponBehavior* g = behaviourAt(0)) g->haveWeapon = false;
    if (FPSPlayer::Instance) FPSPlayer::Instance->zoomed = false;
    WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get();
    if (cur && cur->useLight) {
        if (cur->lightConeMesh) cur->lightConeMesh->setEnabled(false);
        if (cur->spot) cur->spot->setEnabled(false);
        if (cur->point) cur->point->setEnabled(false);
    }
    Ironsights* sights = IronsightsComponent.get();
    if (cur) {
        if (!cur->wholeClip() && sights && sights->reloading) cur->bulletsReloaded = 0;
        cur->stopReload();
    }
    if (sights) sights->reloading = false;
    switchTime = time().time();
    switching = true;
    if (sinceLoad() > kLevelSettle) {
        if (sights)
            sights->switchMove =
                next->verticalWeapon && !isOffhandThrow ? kSwitchMoveVertical : kSwitchMove;
        co_await engine::WaitSeconds{kSwitchWait};
        if (sights) sights->switchMove = 0;
    }
    next = behaviourAt(index);
    if (!next) co_return;
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (weaponOrder[i] && int(i) != index) {
            if (WeaponBehavior* w = behaviourAt(int(i))) w->sprintState = true;
            weaponOrder[i]->setActive(false);
        }
    CurrentWeaponBehaviorComponent = next;
    if (sights) {
        sights->gun = &next->gameObject();
        sights->gunObj = &next->gameObject();
        sights->WeaponBehaviorComponent = next;
    }
    if (FPSPlayer::Instance) FPSPlayer::Instance->WeaponBehaviorComponent = next;
    next->gameObject().setActive(true);
    if (endOffhandThrow) {
        next->isOffhandThrow = true;
        switchTime = time().time() - 0.5f;
    }
    next->InitializeWeapon();
    currentWeapon = index;
}

void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (size_t i = 1; i < weaponOrder.size(); ++i)  // slot 0 never counts
        if (WeaponBehavior* w = behaviourAt(int(i)); w && w->haveWeapon && w->addsToTotalWeaps)
            ++totalWeapons;
}

}  // namespace game
