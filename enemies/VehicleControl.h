// A car's drive component. For now only what marks the player's car (the guns and soldiers
// that hit it switch it off) and the AI driver it is linked to; the wheels, torques and the
// move stick come with the machines.
#pragma once

#include "enemies/AIVehicle.h"
#include "engine/core/Behaviour.h"

namespace game {

class VehicleControl : public engine::Behaviour<VehicleControl> {
public:
    engine::Ref<AIVehicle> AIVScript;  ///< the AI driver; none on the player's car
    float vehicleSpeed = 0;            ///< km/h, written each physics step
};

}  // namespace game
