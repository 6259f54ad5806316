// A marker of a place a searching soldier may look behind; it has no behaviour.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class HidingSpot : public engine::Behaviour<HidingSpot> {};

}  // namespace game
