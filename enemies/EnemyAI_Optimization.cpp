/*
 * Collects the EnemyAI components among its children once at start, then has an endless routine
 * tick them in list order.
 */
#include "enemies/EnemyAI_Optimization.h"

#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"

namespace game {

void EnemyAI_Optimization::reflect(engine::Reflector<EnemyAI_Optimization>& r) {
    r.method(method::kStartCor, &EnemyAI_Optimization::startCor);
}

void EnemyAI_Optimization::start() {
    Enemies.clear();
    for (EnemyAI* ai : gameObject().getComponentsInChildren<EnemyAI>(true))
        Enemies.emplace_back(ai);
    invoke(method::kStartCor, kFirstDelay);
}

void EnemyAI_Optimization::startCor() {
    startRoutine(TickEnemies());
}

engine::Routine EnemyAI_Optimization::TickEnemies() {
    for (;;) {
        // Entries are never removed here, so a slot whose soldier is gone reads null and is
        // skipped.
        for (size_t i = 0; i < Enemies.size(); ++i)
            if (EnemyAI* ai = Enemies[i].get()) ai->Tick();
        co_await engine::WaitSeconds{kInterval};
    }
}

}  // namespace game
