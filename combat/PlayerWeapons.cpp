#include "combat/PlayerWeapons.h"

#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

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

void PlayerWeapons::start() {
    weaponBehaviors.clear();
    for (WeaponBehavior* w : gameObject().getComponentsInChildren<WeaponBehavior>(true))
        weaponBehaviors.push_back(w);
    for (size_t i = 0; i < weaponOrder.size(); ++i)
        if (WeaponBehavior* w = behaviourAt(int(i))) w->weaponNumber = int(i);
    if (engine::Camera* cam = engine::Camera::main(engine())) mainCamObj = &cam->gameObject();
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
    switching = time().time() - switchTime < kSwitchTime;
}

void PlayerWeapons::lateUpdate() {
    if (mainCamObj) transform().setPosition(mainCamObj->transform().position());
}

engine::Routine PlayerWeapons::SelectWeapon(int index, bool /*isOffhandThrow*/,
                                            bool /*endOffhandThrow*/) {
    WeaponBehavior* next = behaviourAt(index);
    if (!next) {
        log().warning("PlayerWeapons: no weapon in slot {0}", index);
        co_return;
    }
    if (WeaponBehavior* cur = CurrentWeaponBehaviorComponent.get(); cur && cur != next)
        cur->gameObject().setActive(false);
    switchTime = time().time();
    switching = true;
    currentWeapon = index;
    next->haveWeapon = true;
    next->gameObject().setActive(true);
    CurrentWeaponBehaviorComponent = next;
    co_return;
}

void PlayerWeapons::UpdateTotalWeapons() {
    totalWeapons = 0;
    for (size_t i = 1; i < weaponOrder.size(); ++i)  // slot 0 never counts
        if (WeaponBehavior* w = behaviourAt(int(i)); w && w->haveWeapon && w->addsToTotalWeaps)
            ++totalWeapons;
}

}  // namespace game
