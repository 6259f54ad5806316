// A vehicle that got away: the mission bar drains, the next car is sent, and its body goes.
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyObjects.h"
#include "enemies/DestroyTank.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {

void DestroyTank::DeactiveTank() {
    if (destroyed_ || escaped_) return;  // a wreck does not escape, nor a car twice
    escaped_ = true;
    if (auto* spawner = CreateVehicle::Instance.get()) {
        auto* bar = BarForCompletingAndOverGame::Instance.get();
        engine::Image* fill = bar ? bar->image() : nullptr;
        const DestroyObjects* zone = DestroyObjects::Instance.get();
        if (fill && zone) fill->fillAmount -= zone->barReduceAmmout;
        if (fill && fill->fillAmount <= 0) {
            if (auto* end = GameOverAndCompleteHandler::Instance.get()) end->GameOverFunc();
        } else {
            spawner->createVehicles = true;
        }
    }
    hideBody();
}

}  // namespace game
