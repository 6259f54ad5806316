#include "combat/WeaponEffects.h"

namespace game {

engine::ClassWide<engine::Ref<WeaponEffects>> WeaponEffects::Instance;

}  // namespace game
