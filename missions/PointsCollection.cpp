/*
 * Holds the class-wide state of the running chain and resets it as the scene wakes, before points
 * use it.
 */
#include "missions/PointsCollection.h"

#include "engine/core/Engine.h"
#include "missions/MissionNames.h"

namespace game {

engine::ClassWide<engine::Ref<engine::GameObject>> PointsCollection::Object;
engine::ClassWide<int> PointsCollection::Index{0};
engine::ClassWide<bool> PointsCollection::Brake{false};
engine::ClassWide<engine::Ref<PointsCollection>> PointsCollection::Instance;

void PointsCollection::awake() {
    Instance = this;
    engine().prefs().setString(pref::kRestartLevelName, engine().activeSceneName());
    Brake = false;
    Index = 0;
}

void PointsCollection::start() {
    Index = 0;
    // An empty chain leaves Object unchanged; otherwise the first point is current from the start.
    if (!Points.empty()) Object = Points.front();
}

}  // namespace game
