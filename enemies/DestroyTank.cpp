#include "enemies/DestroyTank.h"

#include "enemies/DestroyObjects.h"
#include "engine/ui/Marker.h"
#include "missions/ScorePoints.h"

namespace game {

void DestroyTank::DestroyedTank() {
    if (destroyed_) return;
    destroyed_ = true;
    if (ScorePoints* score = ScorePoints::Instance.get()) {
        score->LevelTotalScore += score->VehicleDestroyPoints;
        score->AddVehiclePoints();
    }
    if (HUD)
        if (auto* marker = HUD->getComponent<engine::Marker>()) marker->setEnabled(false);
    if (DestroyObjects* counter = DestroyObjects::Instance.get()) counter->VehicleDestroyed();
    for (const auto& part : OriginalCarBodyParts)
        if (part) part->setActive(false);
    if (DestroyBody) DestroyBody->setActive(true);
    if (DestroyedTurret) DestroyedTurret->setActive(true);
    if (Fire) Fire->setActive(true);
}

}  // namespace game
