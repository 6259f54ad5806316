#include "enemies/AttackBehavior.h"

namespace game {

engine::ClassWide<float> AttackBehavior::baseOffset{6};

}  // namespace game
