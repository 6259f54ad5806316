// The level's retreat records and exit positions, for the retreat behaviour.
#pragma once

#include <vector>

#include "enemies/RetreatActionsBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class LevelManager : public engine::Behaviour<LevelManager> {
public:
    static engine::ClassWide<engine::Ref<LevelManager>> instance;

    std::vector<engine::Ref<engine::GameObject>> exitPositions;
    std::vector<RetreatActionsBase> retreatPositions;

    void awake() override { instance = this; }
    static LevelManager* GetInstance() { return instance.get(); }
    /// The first record at `position`, or null.
    RetreatActionsBase* ReturnRetreatPosition(const engine::GameObject* position);
};

}  // namespace game
