// The receiver of a melee animation's event: it only writes a log line.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnableMeeleBool : public engine::Behaviour<EnableMeeleBool> {
public:
    static void reflect(engine::Reflector<EnableMeeleBool>& r);
    void EnableMeeleAttack();
};

}  // namespace game
