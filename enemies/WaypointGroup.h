// An ordered set of patrol points: the direct children of its object, in order.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class WaypointGroup : public engine::Behaviour<WaypointGroup> {
public:
    std::vector<engine::Ref<engine::GameObject>> wayPoints;
    engine::Ref<engine::GameObject> myTransform;
    bool drawWaypoints = true;  ///< editor drawing only

    void awake() override { rebuild(); }
    void start() override { rebuild(); }
    void rebuild();
};

}  // namespace game
