#include "enemies/EnemyAI.h"

namespace game {

float EnemyAI::sightDistance = 20;
float EnemyAI::ActiveRange = 60;
float EnemyAI::distance = 0;
bool EnemyAI::AttackingSound = true;
engine::Ref<engine::GameObject> EnemyAI::PlayerSoldr;

}  // namespace game
