#include "enemies/EnemyAI.h"

namespace game {

engine::ClassWide<float> EnemyAI::sightDistance{20};
engine::ClassWide<float> EnemyAI::ActiveRange{60};
engine::ClassWide<float> EnemyAI::distance{0};
engine::ClassWide<bool> EnemyAI::AttackingSound{true};
engine::ClassWide<engine::Ref<engine::GameObject>> EnemyAI::PlayerSoldr;

}  // namespace game
