/*
 * Writes an aim point and two state flags straight into the referenced TurretRotation each frame.
 */
#include "combat/TurretAimDriver.h"

#include "combat/TurretRotation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void TurretAimDriver::update() {
    TurretRotation* gun = turret.get();
    if (!gun) {
        // The flag stays raised for the driver's lifetime, so a missing turret is logged once, not
        // every frame.
        if (!warned_) log().warning("TurretAimDriver: '{0}' drives no turret", gameObject().name());
        warned_ = true;
        return;
    }
    gun->aimPoint = target ? target->transform().position()
                           : transform().position() + transform().forward() * kAimDistance;
    gun->aiming = true;
    gun->atRest = false;
}

}  // namespace game
