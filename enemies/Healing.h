// The healing spot of an injured hostage: while the player's reach ray (or the healing
// control) rests on it, the HUD progress bar fills; full, the hostage is healed.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Healing : public engine::Behaviour<Healing> {
public:
    bool Healed = false;
    float speed = 0.25f;  ///< bar fill per second

    static void reflect(engine::Reflector<Healing>& r) {
        r.method("HealingProcess", &Healing::HealingProcess);
    }
    /// One frame of healing.
    void HealingProcess();
};

}  // namespace game
