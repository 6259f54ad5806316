// A node of the traffic cars' road graph: its neighbours along the road, the road's half-width
// at it, whether cars stop at it, and the direction state a car must agree with to pass.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"

namespace game {

class RoadNode : public engine::Behaviour<RoadNode> {
public:
    enum class TrafficMode { Go = 0, Wait = 1, Stop = 2 };

    static constexpr std::string_view kNextPoint = "NextPoint";
    static constexpr std::string_view kPreviousPoint = "PreviousPoint";
    static constexpr std::string_view kOneWay = "OnWay";  ///< `mode` of a one-way road

    engine::Ref<engine::GameObject> previousNode, nextNode;
    float widthDistance = 0;  ///< m, the road's half-width here
    TrafficMode trafficMode = TrafficMode::Go;
    std::string nodeState = std::string(kNextPoint);  ///< "NextPoint" or "PreviousPoint"
    std::string mode;                                 ///< "OnWay" marks a one-way road

    /// `widthDistance`, with a NaN designer value counted as 0 (logged once).
    float width() const;

private:
    mutable bool loggedNaN_ = false;
};

}  // namespace game
