// Test helper (not part of the library): the game test world's rig with its weapons hung under
// a pitching child of the weapon pivot, as the weapon set is built, and the sights' pivot
// point set; accessors for the held weapon and the sights, pivot and sway components.
#pragma once

#include <functional>
#include <vector>

#include "combat/GunSway.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPivot.h"
#include "content/testing/GameTest.h"

namespace game::testing {

class SightsTest : public content::testing::GameTest {
protected:
    engine::GameObject* pivotObj = nullptr;
    engine::GameObject* pitchObj = nullptr;  ///< the pivot's first child, holding the weapons

    void SetUp() override {
        designer = [this](engine::Scene& s) {
            pivotObj = rig.weapons->child(0);
            ASSERT_NE(pivotObj->getComponent<WeaponPivot>(), nullptr);
            std::vector<engine::GameObject*> weapons;
            for (size_t i = 0; i < pivotObj->childCount(); ++i)
                weapons.push_back(pivotObj->child(i));
            pitchObj = &s.create("Weapon Pitch", pivotObj);
            for (engine::GameObject* w : weapons)
                w->setParent(pitchObj, false);
            pitchObj->setSiblingIndex(0);
            sights().pivot = pivotObj;
            pivotObj->getComponent<WeaponPivot>()->pivot = pivotObj;
            if (tune) tune();
        };
    }
    /// Designer changes of a test, made before the scene wakes.
    std::function<void()> tune;

    Ironsights& sights() { return *rig.player->getComponent<Ironsights>(); }
    WeaponPivot& weaponPivot() { return *pivotObj->getComponent<WeaponPivot>(); }
    GunSway& gunSway() { return *rig.weapons->getComponent<GunSway>(); }
    WeaponBehavior& weapon() { return *PlayerWeapons::Instance->CurrentWeaponBehaviorComponent; }
    /// The held weapon's design-time values (before the scene wakes).
    WeaponBehavior& firstWeapon() { return *pitchObj->child(0)->getComponent<WeaponBehavior>(); }
    engine::Vec3 gunLocal() { return weapon().transform().localPosition(); }
    float now() { return engine.time().time(); }
};

}  // namespace game::testing
