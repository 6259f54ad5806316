// The kill-all mission controller. For now the least the soldiers read of it: its class-wide
// reference, the mission's flags and the objects their rules key on; the waves and the timed
// modes come with the missions.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class KillAllEnemies_EnemiesInstantiatingMission
    : public engine::Behaviour<KillAllEnemies_EnemiesInstantiatingMission> {
public:
    static engine::ClassWide<engine::Ref<KillAllEnemies_EnemiesInstantiatingMission>> Instance;

    bool NormalSniperLevel = false;    ///< soldiers always see their target; spheres grow
    bool PlayerDamagelevel = false;    ///< spawned soldiers sense characters
    bool MeeleAttacklevel = false;     ///< sight spheres track only the "Hostage"
    bool DonotAttackOnSniper = false;  ///< no soldier alerts the others
    engine::Ref<engine::GameObject> TargetOtherThenPlayer;  ///< hunted when named "Hostage"
    engine::Ref<engine::GameObject> ifMachineGunner;  ///< the mounted-gun position, or none

    void awake() override { Instance = this; }
};

}  // namespace game
