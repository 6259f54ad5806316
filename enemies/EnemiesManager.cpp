#include "enemies/EnemiesManager.h"

#include <string>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

engine::ClassWide<engine::Ref<EnemiesManager>> EnemiesManager::instance;
engine::ClassWide<bool> EnemiesManager::RunUpdate{true};

EnemiesManager& EnemiesManager::GetInstance(engine::Engine& e) {
    if (!instance.get())
        instance =
            &e.createObject(std::string(soldier::kEnemyManager)).addComponent<EnemiesManager>();
    return *instance.get();
}

void EnemiesManager::update() {
    // A tick may take a soldier off the list (its kill bookkeeping), so the length is read
    // again at every position.
    for (size_t i = 0; i < AllEnemies.size(); ++i)
        if (EnemyAI* ai = AllEnemies[i].get()) ai->Tick();
}

void EnemiesManager::FreezeEnemies() {
    for (const auto& entry : AllEnemies) {
        EnemyAI* ai = entry.get();
        if (!ai) continue;
        ai->RunUpdate = false;
        if (auto* animator = ai->getComponent<engine::Animator>()) animator->speed = 0;
        if (auto* agent = ai->getComponent<engine::NavMeshAgent>()) {
            if (agent->isOnNavMesh()) agent->isStopped = true;
            agent->setEnabled(false);
        }
    }
}

}  // namespace game
