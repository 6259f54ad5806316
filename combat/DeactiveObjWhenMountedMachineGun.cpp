/*
 * Runs once, on waking: it switches off the first list, then switches on the second, so an object
 * named in both ends up active. A null entry is passed over in either list, but only ActiveObjs
 * logs a warning for it.
 */
#include "combat/DeactiveObjWhenMountedMachineGun.h"

#include "combat/TurretAimDriver.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace game {

void DeactiveObjWhenMountedMachineGun::awake() {
    for (const auto& obj : DeactiveObjs)
        if (obj) obj->setActive(false);
    for (const auto& obj : ActiveObjs) {
        if (!obj) {
            log().warning("DeactiveObjWhenMountedMachineGun: an empty entry in ActiveObjs skipped");
            continue;
        }
        obj->setActive(true);
        if (auto* group = obj->getComponent<engine::CanvasGroup>()) group->alpha = 1;
        if (auto* driver = obj->getComponent<TurretAimDriver>()) driver->setEnabled(true);
    }
}

}  // namespace game
