// A hacking device of a mission: while the player's reach ray rests on it, its work fills the
// HUD progress bar; full, the device's system switches off and it is no longer usable.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class HackSystem : public engine::Behaviour<HackSystem> {
public:
    float speed = 0.25f;  ///< bar fill per second
    bool hacked = false;
    engine::Ref<engine::GameObject> SystemOff;  ///< switched off once hacked

    static void reflect(engine::Reflector<HackSystem>& r) {
        r.method("Hacking", &HackSystem::Hacking);
    }
    /// One frame of hacking; called every frame while the reach ray rests on the device.
    void Hacking();
};

}  // namespace game
