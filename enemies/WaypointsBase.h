// One waypoint of a soldier's patrol route: where to walk, how long to stay, what to face and
// which routines of the soldier's record to run on arrival.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

namespace game {

struct WaypointsBase {
    engine::Ref<engine::GameObject> targetDestination;  ///< never reached when unset
    float waitTime = 0;                                  ///< s
    bool lookTowards = false;
    engine::Ref<engine::GameObject> targetToLookTo;
    float speedToLook = 0;  ///< slerp factor a second; below 0.1 counts as 2
    bool overrideAnimation = false;
    std::vector<std::string> animationRoutines;  ///< CharacterStats methods run on arrival
    bool stopList = false;                       ///< the route stops here
};

}  // namespace game
