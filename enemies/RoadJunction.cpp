/*
 * Gives the junction's separate way fields an index that starts at 1, and keeps the branch count
 * usable. A loop from 1 to wayCount() stays inside the range that way() and wayMode() know, though
 * a branch in it may still be unset and come back null.
 */
#include "enemies/RoadJunction.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

int RoadJunction::wayCount() const {
    if (ways >= 1 && ways <= kMaxWays) return ways;
    if (!loggedWays_) {
        loggedWays_ = true;
        log().warning("RoadJunction on '{}': ways {} is outside 1 to {}; clamped",
                      gameObject().name(), ways, kMaxWays);
    }
    // For example, -2 gives 1 and 7 gives 4.
    return ways < 1 ? 1 : kMaxWays;
}

engine::GameObject* RoadJunction::way(int k) const {
    switch (k) {
        case 1:
            return way1.get();
        case 2:
            return way2.get();
        case 3:
            return way3.get();
        case 4:
            return way4.get();
        default:
            return nullptr;
    }
}

RoadJunction::WayMode RoadJunction::wayMode(int k) const {
    switch (k) {
        case 2:
            return way2Mode;
        case 3:
            return way3Mode;
        case 4:
            return way4Mode;
        default:
            // Serves branch 1 and also any k out of range, so only way() tells a bad index apart.
            return way1Mode;
    }
}

}  // namespace game
