// A second weapon model that is shown and hidden with this component (the left-hand gun of a
// pair).
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class SecondWeaponActive : public engine::Behaviour<SecondWeaponActive> {
public:
    engine::Ref<engine::GameObject> SecondWeapon;

    void onEnable() override {
        if (SecondWeapon) SecondWeapon->setActive(true);
    }
    void onDisable() override {
        if (SecondWeapon) SecondWeapon->setActive(false);
    }
};

}  // namespace game
