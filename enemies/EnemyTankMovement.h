// A tank's waypoint driving: full throttle on the controller while the hull's body is turned
// straight towards the next waypoint of a closed loop; the wheels only push.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine

namespace game {

class EnemyTankController;

class EnemyTankMovement : public engine::Behaviour<EnemyTankMovement> {
public:
    static constexpr float kThrottle = 0.7f;

    engine::Ref<engine::GameObject> pathGroup;  ///< the waypoints are its descendants
    float distFromPath = 20;                    ///< m: a waypoint within this is reached
    int currentPathObj = 0;
    std::vector<engine::Ref<engine::GameObject>> path;
    float maxSteer = 15;  ///< not used

    void start() override;
    void update() override;

    /// Every transform below `pathGroup`, in hierarchy order.
    void GetPath();
    void GetSteer();

private:
    engine::Ref<EnemyTankController> controller_;
    engine::Ref<engine::Rigidbody> body_;
    bool logged_ = false;
};

}  // namespace game
