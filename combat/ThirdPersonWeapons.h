// The third-person weapon models under the player's body: one record per inventory slot,
// indexed like the inventory's weaponOrder. The body hangs this object on its right hand.
#pragma once

#include <vector>

#include "combat/MultiDimensionalWeapons.h"
#include "engine/core/Behaviour.h"

namespace game {

class ThirdPersonWeapons : public engine::Behaviour<ThirdPersonWeapons> {
public:
    std::vector<MultiDimensionalWeapons> thirdPersonWeaponModels;

    /// The record of slot `index`, or null past the list.
    const MultiDimensionalWeapons* record(int index) const {
        if (index < 0 || size_t(index) >= thirdPersonWeaponModels.size()) return nullptr;
        return &thirdPersonWeaponModels[size_t(index)];
    }
};

}  // namespace game
