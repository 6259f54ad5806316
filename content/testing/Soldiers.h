// Test helper (not part of the library): the soldiers a scene's enemy manager lists.
#pragma once

#include <vector>

#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "engine/core/GameObject.h"

namespace content::testing {

/// The soldiers the enemy manager lists, as the kill-all controller counts them.
inline std::vector<engine::GameObject*> listedSoldiers() {
    std::vector<engine::GameObject*> out;
    if (auto* m = game::EnemiesManager::instance.get())
        for (const auto& ai : m->AllEnemies)
            if (ai) out.push_back(&ai->gameObject());
    return out;
}

}  // namespace content::testing
