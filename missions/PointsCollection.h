// A mission's waypoint chain: its points in order, one active at a time. Its class-wide
// fields tell the devices where the chain stands.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PointsCollection : public engine::Behaviour<PointsCollection> {
public:
    static engine::ClassWide<engine::Ref<engine::GameObject>> Object;  ///< made current last
    static engine::ClassWide<int> Index;   ///< the current point's number
    static engine::ClassWide<bool> Brake;  ///< set when the chain ends or an objective is hit
    static engine::ClassWide<engine::Ref<PointsCollection>> Instance;  ///< woke last

    std::vector<engine::Ref<engine::GameObject>> Points;  ///< the chain's points in order

    /// Stores itself and the scene's name for a restart; the chain starts over.
    void awake() override;
    void start() override;
};

}  // namespace game
