/*
 * Samples the "Fire" touch button into one class-wide flag every update.
 */
#include "combat/FireMachineGun.h"

#include "engine/core/Input.h"

namespace game {

engine::ClassWide<bool> FireMachineGun::Fire{false};

void FireMachineGun::update() {
    Fire = input().button(kFireButton);
}

}  // namespace game
