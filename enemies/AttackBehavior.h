// A soldier's attack behaviour. For now only its class-wide aim spread, which the shell's
// difficulty settings write.
#pragma once

namespace game {

class AttackBehavior {
public:
    static float baseOffset;  ///< units per axis of random aim spread of soldier shots
};

}  // namespace game
