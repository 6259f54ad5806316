#include "enemies/EnemyAI.h"

#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "engine/core/Engine.h"

namespace game {

engine::ClassWide<float> EnemyAI::sightDistance{20};
engine::ClassWide<float> EnemyAI::ActiveRange{60};
engine::ClassWide<float> EnemyAI::distance{0};
engine::ClassWide<bool> EnemyAI::AttackingSound{true};
engine::ClassWide<engine::Ref<engine::GameObject>> EnemyAI::PlayerSoldr;

void EnemyAI::reflect(engine::Reflector<EnemyAI>& r) {
    r.method(method::kAIStateChase, &EnemyAI::AI_State_Chase);
}

void EnemyAI::start() {
    OnlyOnce = true;
    AttackingSound = true;
    ActiveRange = kStartActiveRange;

    charStats = getComponent<CharacterStats>();
    if (CharacterStats* stats = charStats.get()) {
        if (!Clone) stats->alert = false;
        stats->Init();
    }
    if (PlayerSoldier) {
        PlayerSoldr = &gameObject();
    } else {
        enManager = &EnemiesManager::GetInstance(engine());
        enManager->AllEnemies.emplace_back(this);
    }
    attackBehavior = getComponent<AttackBehavior>();
    alliesBehavior = getComponent<AlliesBehavior>();
    sightSphere = gameObject().getComponentInChildren<EnemySightSphere>();
    if (EnemySightSphere* sphere = sightSphere.get()) sphere->Init();
}

void EnemyAI::AI_State_Chase() {
    aiStates = AIstates::chase;
    if (PlayerSoldier) return;  // a friendly soldier's chase comes with its navigation
    if (CharacterStats* stats = charStats.get()) stats->hasCover = false;
    goToPos = false;
}

}  // namespace game
