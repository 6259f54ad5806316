// A soldier's attack behaviour. For now its class-wide aim spread, which the shell's
// difficulty settings write, and the cover slot it holds, which the kill bookkeeping frees;
// deciding, cover, bursts and shots come with the soldier AI.
#pragma once

#include "enemies/CoverBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class AttackBehavior : public engine::Behaviour<AttackBehavior> {
public:
    /// Units per axis of random aim spread of soldier shots.
    static engine::ClassWide<float> baseOffset;

    engine::Ref<CoverBase> currentCoverPosition;  ///< the slot held, or none
};

}  // namespace game
