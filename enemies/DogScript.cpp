#include "enemies/DogScript.h"

namespace game {

engine::ClassWide<engine::Ref<DogScript>> DogScript::Instance;

}  // namespace game
