// A point of a mission's waypoint chain, also carried below a shot objective (an objective
// soldier, the "Scientist"). For now the report of a hit objective: the completed entry and
// its panel, the point's particles removed, the panel hidden later. The chain's advance and
// the player reaching a point come with the waypoint chain.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace game {

class PointCollision : public engine::Behaviour<PointCollision> {
public:
    static constexpr float kPanelTime = 2;   ///< s the objective panel shows after a hit
    static constexpr size_t kCompleted = 0;  ///< the entry's child announcing a completed step

    static engine::ClassWide<engine::Ref<PointCollision>> Instance;     ///< started last
    static engine::ClassWide<engine::Ref<engine::GameObject>> NextObj;  ///< the next point

    /// The objective panel's entry: its child 0 announces a completed objective; its
    /// grandparent is the panel.
    engine::Ref<engine::GameObject> Objective_Which_Is_Completed;

    static void reflect(engine::Reflector<PointCollision>& r);

    void start() override { Instance = this; }
    /// The objective that carries this point was hit or killed.
    void BulletHitObjective();
    void Disable_Obj_Panel();

private:
    engine::GameObject* panel() const;
};

}  // namespace game
