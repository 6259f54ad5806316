// A soldier on alert: it turns to its point of interest, then after a while enters the first
// state named in alertLogic; it may also walk a list of extra waypoints.
#pragma once

#include <string>
#include <vector>

#include "enemies/WaypointsBase.h"
#include "engine/core/Behaviour.h"
#include "engine/core/math/Quat.h"

namespace game {

class EnemyAI;

class AlertBehaviorMain : public engine::Behaviour<AlertBehaviorMain> {
public:
    static constexpr float kTurnRate = 3;       ///< slerp factor a second
    static constexpr float kFacedAngle = 0.1f;  ///< degrees counted as facing

    int indexBehaviour = 0;
    std::vector<WaypointsBase> onAlertExtraBehaviours;
    engine::Quat targetRot;
    bool lookAtPOI = false, initAlert = false;
    float delayTillNewBehaviour = 3, _timerTillNewBehaviour = 0;
    std::vector<std::string> alertLogic;
    engine::Ref<EnemyAI> enAI_main;

    void Init();
    void AlertBehaviourMain();
    void OnAlertExtraBehaviours();
};

}  // namespace game
