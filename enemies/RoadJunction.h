// A junction of the traffic cars' road graph: up to four branches, each the first node of a
// road whose object name, read as a whole number, tells which way along it a car drives.
#pragma once

#include <array>

#include "engine/core/Behaviour.h"

namespace game {

class RoadJunction : public engine::Behaviour<RoadJunction> {
public:
    enum class WayMode { Side = 0, Center = 1 };

    static constexpr int kMaxWays = 4;

    int ways = 1;  ///< branches in use, 1 to kMaxWays
    engine::Ref<engine::GameObject> way1, way2, way3, way4;
    WayMode way1Mode = WayMode::Side, way2Mode = WayMode::Side, way3Mode = WayMode::Side,
            way4Mode = WayMode::Side;

    /// `ways` clamped to 1..kMaxWays; a value outside is logged once.
    int wayCount() const;
    /// Branch `k` (1 to kMaxWays) and its mode; null outside.
    engine::GameObject* way(int k) const;
    WayMode wayMode(int k) const;

private:
    mutable bool loggedWays_ = false;
};

}  // namespace game
