// The fuse of a thrown hand grenade: once the time the throwing weapon wrote has passed since
// the grenade was released (enabled), its explosive prop takes more damage than it has hit
// points left, which sets it off.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ExplosiveObject;
class WeaponBehavior;

class GrenadeObject : public engine::Behaviour<GrenadeObject> {
public:
    float fuseTimeAmt = 0;  ///< s from release to detonation, written by the weapon
    float startTime = 0;    ///< s, game clock: the release
    engine::Ref<ExplosiveObject> ExplosiveObjectComponent;
    engine::Ref<WeaponBehavior> WeaponBehaviorComponent;

    void awake() override;
    void onEnable() override;
    void update() override;
};

}  // namespace game
