// A traffic car that drives along a graph of road nodes. For now only the component the
// weapons recognise a traffic car by; driving comes with the vehicles.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class AIVehicle : public engine::Behaviour<AIVehicle> {};

}  // namespace game
