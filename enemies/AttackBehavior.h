// A soldier's attack behaviour. For now only its class-wide aim spread, which the shell's
// difficulty settings write.
#pragma once

#include "engine/core/ClassWide.h"

namespace game {

class AttackBehavior {
public:
    /// Units per axis of random aim spread of soldier shots.
    static engine::ClassWide<float> baseOffset;
};

}  // namespace game
