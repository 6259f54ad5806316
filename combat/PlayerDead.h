// The death of a rig whose scene raises its Dead flag: once, on the first frame the flag is
// set, the same death as the car's, its stats record removed, and the level lost 0.5 s later.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class PlayerDead : public engine::Behaviour<PlayerDead> {
public:
    static constexpr float kGameOverDelay = 0.5f;  ///< s

    engine::Ref<engine::GameObject> IfCarMachineGunner;  ///< the gunner character
    engine::Ref<engine::GameObject> AnimationControl;    ///< its animator has the bool "Die"
    engine::Ref<engine::GameObject> ControlPanel;        ///< the driving controls
    bool Dead = false;                                   ///< raised by the scene

    static void reflect(engine::Reflector<PlayerDead>& r);

    void update() override;
    void Died();
    void GameOver();

private:
    bool died_ = false;
};

}  // namespace game
