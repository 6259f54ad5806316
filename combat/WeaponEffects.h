// The player rig's impact component on the weapon root: every hit of the player's weapons
// becomes impact effect, sound, damage and points here. For now only its place in the rig
// (class-wide `Instance`); hit resolution comes with the weapons.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"

namespace engine {
class Collider;
}

namespace game {

class WeaponEffects : public engine::Behaviour<WeaponEffects> {
public:
    static engine::ClassWide<engine::Ref<WeaponEffects>> Instance;

    void start() override { Instance = this; }

    /// Resolves one hit of the player's weapons on `hitcol` at `hitPoint`; always true.
    bool ImpactEffects(engine::Collider* hitcol, const engine::Vec3& hitPoint, bool NpcAttack,
                       bool meleeAttack, const engine::Vec3& rayNormal);
};

}  // namespace game
