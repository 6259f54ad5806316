#include "enemies/AttackBehavior.h"

namespace game {

float AttackBehavior::baseOffset = 6;

}  // namespace game
