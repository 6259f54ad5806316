#include "combat/Gun.h"

namespace game {

engine::ClassWide<engine::Ref<Gun>> Gun::Instance;

}  // namespace game
