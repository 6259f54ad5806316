#include "enemies/InstantiatingEnemies.h"

#include "enemies/CharacterStats.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/PlayerSide.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

namespace game {

engine::ClassWide<engine::Ref<InstantiatingEnemies>> InstantiatingEnemies::Instance;

void InstantiatingEnemies::reflect(engine::Reflector<InstantiatingEnemies>& r) {
    r.method("InstantiateEnemiesFunc", &InstantiatingEnemies::InstantiateEnemiesFunc);
}

void InstantiatingEnemies::InstantiateEnemiesFunc() { startRoutine(Instantiating()); }

engine::Routine InstantiatingEnemies::Instantiating() {
    if (!EnemyRef) co_return;
    for (size_t i = 0;; ++i) {
        // The record is read through the reference at every step: its soldier may be gone.
        EnemyAI* caller = EnemyRef.get();
        if (!caller || i >= caller->enemiesInstantiation.PositionsOfInstantiation.size()) break;
        const engine::GameObject* point = caller->enemiesInstantiation.PositionsOfInstantiation[i].get();
        const float wait = caller->enemiesInstantiation.DelayBetweenInstantation;
        const engine::GameObject* templ = InstantiateEnemyObj.get();
        if (point && templ) {
            EnemiesManager::RunUpdate = false;
            engine::GameObject& soldier = engine().instantiate(
                *templ, point->transform().position(), engine::Quat::identity());
            EnemyObj = &soldier;
            if (EnemyAI* ai = soldier.getComponent<EnemyAI>()) {
                ai->target = PlayerSide::rig(engine());
                ai->ChangeAIBehaviour(method::kAIStateChase, 0);
            }
            if (auto* stats = soldier.getComponent<CharacterStats>()) {
                stats->alert = true;
                stats->alertLevel = kFullAlert;
                stats->run = true;
            }
            if (auto* anim = soldier.getComponent<engine::Animator>())
                anim->setBool(soldier::kAlert, true);
        }
        co_await engine::WaitSeconds{wait};
        EnemyObj = nullptr;
    }
    EnemyRef = nullptr;
}

}  // namespace game
