// The healing spot of an injured hostage: while the player's reach ray rests on it, the HUD
// progress bar fills; full, the hostage lying beside it is healed.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class Healing : public engine::Behaviour<Healing> {
public:
    static constexpr const char* kHealingProcessName = "HealingProcess";

    bool Healed = false;
    float speed = 0.25f;  ///< bar fill per second

    static void reflect(engine::Reflector<Healing>& r) {
        r.method(kHealingProcessName, &Healing::HealingProcess);
    }
    /// One frame of healing; stopping keeps the bar where it is.
    void HealingProcess();

private:
    void heal();
    float rate();
    bool layoutLogged_ = false, nanLogged_ = false;
};

}  // namespace game
