#include "combat/WeaponEffects.h"

namespace game {

engine::Ref<WeaponEffects> WeaponEffects::Instance;

}  // namespace game
