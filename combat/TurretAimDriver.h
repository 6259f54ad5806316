// The mounted gun's aim driver: every frame it puts the turret's aim point 200 units ahead of
// its own object (the player's camera), or on its target when one is set, and keeps the
// turret aiming. The gunner mode switches it on.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class TurretRotation;

class TurretAimDriver : public engine::Behaviour<TurretAimDriver> {
public:
    static constexpr float kAimDistance = 200;  ///< units ahead of its object

    engine::Ref<TurretRotation> turret;
    engine::Ref<engine::GameObject> target;  ///< aimed at instead when set

    void update() override;

private:
    bool warned_ = false;
};

}  // namespace game
