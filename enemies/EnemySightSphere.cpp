#include "enemies/EnemySightSphere.h"

#include <algorithm>

#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/core/GameObject.h"

namespace game {

void EnemySightSphere::Init() {
    enAI = gameObject().getComponentInParent<EnemyAI>();
    charStats = gameObject().getComponentInParent<CharacterStats>();
}

void EnemySightSphere::RemoveFromPlayerSoldier(engine::GameObject* other) {
    if (!other || !other->getComponent(soldier::kHitBodyClass)) return;
    // A body part's receiver leads to the soldier's root, the one with the stats above it.
    if (CharacterStats* victim = other->getComponentInParent<CharacterStats>(true)) {
        auto it = std::find_if(trackingTargets.begin(), trackingTargets.end(),
                               [victim](const auto& t) { return t.get() == victim; });
        if (it != trackingTargets.end()) trackingTargets.erase(it);
    }
    if (EnemyAI* ai = enAI.get()) ai->target = nullptr;
}

}  // namespace game
