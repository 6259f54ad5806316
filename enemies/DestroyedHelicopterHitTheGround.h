// A falling helicopter wreck: its first trigger contact stops its spin, stops the rotor's
// animation, spawns its explosion once and removes the wreck 8 s later.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class DestroyedHelicopterHitTheGround : public engine::Behaviour<DestroyedHelicopterHitTheGround> {
public:
    static constexpr float kRemoveDelay = 8;  ///< s from the impact

    engine::Ref<engine::GameObject> Explosion;  ///< spawned once on impact, then cleared
    engine::Ref<engine::GameObject> HeliFan;    ///< the rotor with its animator; optional

    void onTriggerEnter(engine::Collider& other) override;
};

}  // namespace game
