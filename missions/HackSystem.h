// A hacking device of a mission: while the player's reach ray rests on it, its work fills the
// HUD progress bar; full, the device's system switches off, its objective entry shows, the
// waypoint chain moves on and it is no longer usable.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class HackSystem : public engine::Behaviour<HackSystem> {
public:
    static constexpr float kPanelTime = 2;  ///< s the objective panel shows after the hack
    static constexpr size_t kNextStep = 1;  ///< the entry's child announcing the next step

    float speed = 0.25f;                        ///< bar fill per second
    bool SystemHacked = false;                  ///< while set, hacking does nothing
    engine::Ref<engine::GameObject> SystemOff;  ///< hidden once hacked; optional
    /// Its objective panel entry: the grandparent is the panel.
    engine::Ref<engine::GameObject> Objective_Which_Is_Completed;

    static void reflect(engine::Reflector<HackSystem>& r);
    /// One frame of hacking; called every frame while the reach ray rests on the device.
    void Hacking();
    /// Hides the objective panel and removes the device's component.
    void Disable_Obj_Panel();
    /// Completes the mission, then stops time (for scene bindings).
    void LevelComplete();
};

}  // namespace game
