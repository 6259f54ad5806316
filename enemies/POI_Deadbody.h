// A point of interest on a soldier's body: it registers with the soldier's record and stays
// off until the death sequence switches it on.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class POI_Deadbody : public engine::Behaviour<POI_Deadbody> {
public:
    int poiType = 0;
    engine::Ref<CharacterStats> owner;

    void start() override;
};

}  // namespace game
