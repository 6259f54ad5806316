// The soldier toolkit's point-of-interest behaviour: it fetches the soldier's AI and its
// operations do nothing.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class EnemyAI;
class POI_Base;

class PointsOfInterestBehavior : public engine::Behaviour<PointsOfInterestBehavior> {
public:
    engine::Ref<EnemyAI> enAI_main;

    void Init();
    void POIBehavior() {}
    void POIBehavior(int /*type*/, POI_Base* /*poi*/) {}
};

}  // namespace game
