/*
 * Times a fuse from each enabling and then sets off the explosive through its own damage path.
 */
#include "combat/GrenadeObject.h"

#include "combat/ExplosiveObject.h"
#include "engine/core/Engine.h"

namespace game {

void GrenadeObject::awake() {
    if (!ExplosiveObjectComponent) ExplosiveObjectComponent = getComponent<ExplosiveObject>();
    if (!ExplosiveObjectComponent)
        log().warning("GrenadeObject '{0}': no ExplosiveObject; the grenade never goes off",
                      gameObject().path());
}

void GrenadeObject::onEnable() {
    // Enabling again restarts the fuse: with startTime 12 and fuseTimeAmt 3, damage comes after 15
    // s.
    startTime = time().time();
}

void GrenadeObject::update() {
    ExplosiveObject* e = ExplosiveObjectComponent.get();
    if (e && time().time() > startTime + fuseTimeAmt) e->ApplyDamage(e->hitPoints + 1);
}

}  // namespace game
