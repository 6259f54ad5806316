// A point of interest on a soldier's body: it registers with the soldier's record and stays
// off until the death sequence switches it on.
#pragma once

#include "enemies/POI_Base.h"

namespace game {

class POI_Deadbody : public engine::Behaviour<POI_Deadbody, POI_Base> {
public:
    void start() override;
};

}  // namespace game
