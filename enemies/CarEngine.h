// A car that follows a looped path. For now only the component the weapons recognise a path
// car by; driving comes with the vehicles.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CarEngine : public engine::Behaviour<CarEngine> {};

}  // namespace game
