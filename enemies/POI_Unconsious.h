// A point of interest on a soldier's body for when it is knocked out: it registers with the
// soldier's record and stays off until switched on.
#pragma once

#include "enemies/POI_Base.h"

namespace game {

class POI_Unconsious : public engine::Behaviour<POI_Unconsious, POI_Base> {
public:
    void start() override;
};

}  // namespace game
