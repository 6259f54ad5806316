// A group switch for soldiers: the scene binds it to stop and restart its children's
// animators and navigation agents.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class DisableEnemies : public engine::Behaviour<DisableEnemies> {
public:
    static constexpr const char* kDeactiveFunc = "DeactiveFunc";
    static engine::ClassWide<engine::Ref<DisableEnemies>> Instance;  ///< read by nobody

    static void reflect(engine::Reflector<DisableEnemies>& r);

    void awake() override { invoke(kDeactiveFunc, 0); }
    /// Stores the switch while its object is active.
    void DeactiveFunc();
    void DisableEnemiesFunc();
    void EnableEnemiesFunc();
};

}  // namespace game
