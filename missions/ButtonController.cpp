#include "missions/ButtonController.h"

namespace game {

engine::Ref<ButtonController> ButtonController::Instance;

}  // namespace game
