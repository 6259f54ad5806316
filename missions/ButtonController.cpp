#include "missions/ButtonController.h"

namespace game {

engine::ClassWide<engine::Ref<ButtonController>> ButtonController::Instance;

}  // namespace game
