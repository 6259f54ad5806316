#include "enemies/DogSigth.h"

#include "enemies/CharacterStats.h"

namespace game {

engine::ClassWide<engine::Ref<DogSigth>> DogSigth::Instance;
engine::ClassWide<std::vector<engine::Ref<CharacterStats>>> DogSigth::trackingTargets;

}  // namespace game
