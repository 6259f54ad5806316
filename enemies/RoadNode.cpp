/*
 * Reads a node's width so that a NaN never reaches the caller's arithmetic; negative and infinite
 * values pass through unchanged.
 */
#include "enemies/RoadNode.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

float RoadNode::width() const {
    if (!std::isnan(widthDistance)) return widthDistance;
    if (!loggedNaN_) {
        loggedNaN_ = true;
        log().warning("RoadNode on '{}': widthDistance is not a number; 0 is used",
                      gameObject().name());
    }
    return 0;
}

}  // namespace game
