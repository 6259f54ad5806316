#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"

namespace game {

engine::ClassWide<engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>>
    KillAllEnemies_EnemiesInstantiatingMission::Instance;

}  // namespace game
