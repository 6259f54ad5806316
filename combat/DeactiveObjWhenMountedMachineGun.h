// Switches a scene into the mounted-gun mode when it wakes: the on-foot parts go off, the
// gunner's parts come on (a canvas group fully shown, an aim driver switched on). Nothing
// switches the mode off again.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class DeactiveObjWhenMountedMachineGun
    : public engine::Behaviour<DeactiveObjWhenMountedMachineGun> {
public:
    std::vector<engine::Ref<engine::GameObject>> DeactiveObjs;              ///< switched off
    std::vector<engine::Ref<engine::GameObject>> ActiveObjs;                ///< switched on
    engine::Ref<engine::GameObject> PlayerWithoutWeapon, TargetForMinimap;  ///< not read

    void awake() override;
};

}  // namespace game
