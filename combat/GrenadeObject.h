// The fuse of a thrown hand grenade. For now the fuse the throwing weapon writes; the
// detonation comes with the grenade.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ExplosiveObject;
class WeaponBehavior;

class GrenadeObject : public engine::Behaviour<GrenadeObject> {
public:
    float fuseTimeAmt = 0;  ///< s from release to detonation, written by the weapon
    float startTime = 0;
    engine::Ref<ExplosiveObject> ExplosiveObjectComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;
};

}  // namespace game
