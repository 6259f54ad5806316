#include "combat/IKControlS.h"

namespace game {

engine::ClassWide<engine::Ref<IKControlS>> IKControlS::Instance;

}  // namespace game
