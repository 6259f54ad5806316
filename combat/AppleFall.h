// A hanging object that drops when shot. For now the hits it takes (the fall comes with the
// props).
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class AppleFall : public engine::Behaviour<AppleFall> {
public:
    int hits = 0;  ///< ApplyDamage calls so far

    void ApplyDamage(float /*damage*/) { ++hits; }
};

}  // namespace game
