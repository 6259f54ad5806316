// Test helper (not part of the library): the game test world's rig, whose weapons hang under
// the pitching child of the weapon pivot; accessors for the held weapon and the sights, pivot
// and sway components.
#pragma once

#include <functional>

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
        designer = [this](engine::Scene&) {
            pivotObj = rig.weapons->child(0);
            ASSERT_NE(pivotObj->getComponent<WeaponPivot>(), nullptr);
            pitchObj = pivotObj->child(0);
            ASSERT_NE(pitchObj, nullptr);
            ASSERT_EQ(sights().pivot.get(), pivotObj);
            ASSERT_EQ(pivotObj->getComponent<WeaponPivot>()->pivot.get(), pivotObj);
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
    WeaponBehavior& firstWeapon() {
        const PlayerWeapons& inv = *rig.weapons->getComponent<PlayerWeapons>();
        return *inv.weaponOrder.at(size_t(inv.firstWeapon))->getComponent<WeaponBehavior>();
    }
    engine::Vec3 gunLocal() { return weapon().transform().localPosition(); }
    float now() { return engine.time().time(); }
};

}  // namespace game::testing
