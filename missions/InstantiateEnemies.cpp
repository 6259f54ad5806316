/*
 * Works a burst as a small state machine run from update(): the InstantiateEnemy flag asks for one
 * soldier, and spawnOne() clears it, counts HowManyEnemiesToInstantiate down and books the next
 * request with a delayed call. A second delayed call, one per soldier, alerts it later from the
 * waiting_ queue. Once the count is at 0, update() restores it from the value start() saved.
 */
#include "missions/InstantiateEnemies.h"

#include <algorithm>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/InstantiatingEnemies.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void InstantiateEnemies::reflect(engine::Reflector<InstantiateEnemies>& r) {
    using I = InstantiateEnemies;
    r.method(kAlertEnemy, &I::AlertEnemy)
        .method(kInstantiateOtherEnemy, &I::InstantiateOtherEnemy)
        .field("InstantiateEnemy", &I::InstantiateEnemy);
}

void InstantiateEnemies::start() {
    DefaultEnemyInstantiate = std::max(0, HowManyEnemiesToInstantiate);
}

void InstantiateEnemies::update() {
    // A flag raised while the count is still 0 is kept: this frame refills the count and the next
    // one spawns.
    if (InstantiateEnemy && HowManyEnemiesToInstantiate > 0)
        spawnOne();
    else if (HowManyEnemiesToInstantiate <= 0)
        HowManyEnemiesToInstantiate = DefaultEnemyInstantiate;  // ready for the next alarm
}

void InstantiateEnemies::spawnOne() {
    const engine::GameObject* templates[] = {Enemy1.get(), Enemy2.get(), Enemy3.get()};
    const engine::GameObject* templ = templates[random().range(0, 3)];
    if (templ && InstantiatePoint) {
        engine::GameObject& soldier = engine().instantiate(
            *templ, InstantiatePoint->transform().position(), engine::Quat::identity());
        enemy = &soldier;
        if (auto* agent = soldier.getComponent<engine::NavMeshAgent>()) agent->setEnabled(true);
        // Queued together with its own delayed call, so entries and pending alerts match; a
        // skipped soldier adds neither.
        waiting_.emplace_back(&soldier);
        invoke(kAlertEnemy, kAlertDelay);
    } else if (!logged_) {
        // The slot is spent all the same, so that the burst still ends.
        log().warning("{0}: {1}; a soldier of the burst is skipped", gameObject().name(),
                      InstantiatePoint ? "a soldier template is not set" : "no spawn point");
        logged_ = true;
    }
    InstantiateEnemy = false;
    --HowManyEnemiesToInstantiate;
    // A count of 3 books a successor after the first two soldiers and none after the third.
    if (HowManyEnemiesToInstantiate > 0)
        invoke(kInstantiateOtherEnemy,
               WaitToInstantiateOtherEnemy > 0 ? WaitToInstantiateOtherEnemy : 0.f);
}

void InstantiateEnemies::AlertEnemy() {
    if (waiting_.empty()) return;
    const engine::Ref<engine::GameObject> ref = waiting_.front();
    // Popped before the null check, so a destroyed soldier uses up its own alert and not the next
    // one's.
    waiting_.pop_front();
    engine::GameObject* soldier = ref.get();
    if (!soldier) return;  // gone before its alert
    InstantiatingEnemies::alertSpawned(*soldier, InstantiatingEnemies::spawnTarget(*this), false);
}

}  // namespace game
