// The death of the player's car or gun seat in car and gunner missions: the controls go, the
// gunner dies, the rig stops counting as the player and the level is lost 0.8 s later. It
// happens once; later hits on the wreck change nothing.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PlayerDead1 : public engine::Behaviour<PlayerDead1> {
public:
    static constexpr float kGameOverDelay = 0.8f;  ///< s from the death to the lost level

    static engine::ClassWide<engine::Ref<PlayerDead1>> Instance;

    engine::Ref<engine::GameObject> IfCarMachineGunner;  ///< the gunner character
    engine::Ref<engine::GameObject> AnimationControl;    ///< its animator has the bool "Die"
    engine::Ref<engine::GameObject> ControlPanel;        ///< the driving controls
    bool PlayerDieed = false;

    static void reflect(engine::Reflector<PlayerDead1>& r);

    void start() override { Instance = this; }
    void Died();
    void GameOver();

    /// The steps both rig deaths share: controls off, the death sound, the death animation,
    /// the gunner's IK off and its death played, `rig` untagged on layer 0.
    static void DeathSteps(engine::GameObject& rig, engine::GameObject* controlPanel,
                           engine::GameObject* animationControl, engine::GameObject* gunner);

private:
    bool died_ = false;
};

}  // namespace game
