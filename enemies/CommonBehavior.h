// A soldier's patrol: its waypoint route walked forwards and back or round, with waits,
// look-at turns and scripted routines at each waypoint.
#pragma once

#include <vector>

#include "enemies/SoldierBody.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"

namespace game {

class EnemyAI;

class CommonBehavior : public engine::Behaviour<CommonBehavior> {
public:
    static constexpr float kTurnTolerance = 0.1f;  ///< degrees counted as facing
    static constexpr float kMinLookSpeed = 0.1f;   ///< slower look speeds count as...
    static constexpr float kDefaultLookSpeed = 2;  ///< ...this slerp factor a second
    static constexpr float kAlertTimerScale = 2;   ///< alertTimerIncrement multiples a level

    engine::Ref<EnemyAI> enAI_main;
    bool _initCheck = false;  ///< the current waypoint's arrival was handled
    bool _lookAtTarget = false, _overrideAnimation = false;
    engine::Quat targetRot;
    int indexWaypoint = 0;
    std::vector<WaypointsBase> waypoints;
    bool circularList = false, descendingList = false;
    float _waitTime = 0;  ///< s

    void Init();
    void PatrolBehaviour();
    void CheckWaypoint(const WaypointsBase& wp, int listCase);
    void WaitTimerForEachWP(const WaypointsBase& wp, const std::vector<WaypointsBase>& listOfWp);
    /// Lowers the alert level over time; nothing calls it.
    void DecreaseAlertLevels();

private:
    bool unreachedLogged_ = false;
    SoldierBody::UnitFields unitFields_;  ///< the unit control's stop distance, read every step
};

}  // namespace game
