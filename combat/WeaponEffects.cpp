#include "combat/WeaponEffects.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponEffects>> WeaponEffects::Instance;

bool WeaponEffects::ImpactEffects(engine::Collider* /*hitcol*/, const engine::Vec3& /*hitPoint*/,
                                  bool /*NpcAttack*/, bool /*meleeAttack*/,
                                  const engine::Vec3& /*rayNormal*/) {
    return true;  // the effects, sounds, damage and points come with the weapons
}

}  // namespace game
