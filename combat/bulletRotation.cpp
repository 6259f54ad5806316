#include "combat/bulletRotation.h"

namespace game {

engine::ClassWide<engine::Ref<bulletRotation>> bulletRotation::insctance;

}  // namespace game
