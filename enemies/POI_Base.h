// The base of the points of interest a soldier's body carries.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class POI_Base : public engine::Behaviour<POI_Base> {
public:
    int poiType = 0;
    engine::Ref<CharacterStats> owner;
};

}  // namespace game
