/*
 * Tracks how a vehicle mission ends. A destroyed vehicle arrives through VehicleDestroyed, called
 * by its DestroyTank, and either wins the level or sets the spawner's request flag. A vehicle that
 * touches the zone goes from onCollisionEnter to Escape, which filters out repeats and wrecks and
 * leaves the drain to DestroyTank::DeactiveTank. The wrecks find this object through Instance, so
 * start must run before they report.
 */
#include "enemies/DestroyObjects.h"

#include <string>

#include "enemies/AIVehicle.h"
#include "enemies/CarEngine.h"
#include "enemies/CreateVehicle.h"
#include "enemies/DestroyTank.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/ButtonController.h"
#include "missions/GameOverAndCompleteHandler.h"

namespace game {

engine::ClassWide<engine::Ref<DestroyObjects>> DestroyObjects::Instance;

void DestroyObjects::reflect(engine::Reflector<DestroyObjects>& r) {
    r.field("HowManyVehiclesToDestroy", &DestroyObjects::HowManyVehiclesToDestroy);
}

void DestroyObjects::start() {
    if (Bar) Bar->setActive(true);
    Instance = this;
    if (!TextObj) return;
    if (engine::Transform* parent = TextObj->transform().parent()) {
        parent->gameObject().setActive(true);
        if (auto* label = parent->gameObject().getComponent<engine::Text>())
            label->text = TextYouWantToRightInEnemyLeft;
    }
    TextObj->text = std::to_string(HowManyVehiclesToDestroy);
}

void DestroyObjects::VehicleDestroyed() {
    --HowManyVehiclesToDestroy;
    // The count itself may fall below 0, but the text then stays at 0.
    if (HowManyVehiclesToDestroy >= 0 && TextObj)
        TextObj->text = std::to_string(HowManyVehiclesToDestroy);
    if (HowManyVehiclesToDestroy <= 0) {
        if (auto* end = GameOverAndCompleteHandler::Instance.get()) end->GameCompleteFunc();
    } else if (auto* spawner = CreateVehicle::Instance.get()) {
        spawner->createVehicles = true;
    }
}

void DestroyObjects::onCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject) return;
    engine::GameObject& g = *c.gameObject;
    // A car carrying both drivers counts once, through whichever carries a link.
    auto* traffic = g.getComponent<AIVehicle>();
    auto* path = g.getComponent<CarEngine>();
    if (!traffic && !path) return;
    // The AIVehicle's link is preferred and the CarEngine's is the fallback, so one hit yields one
    // link and one drain.
    DestroyTank* link = traffic && traffic->destroyTank ? traffic->destroyTank.get() : nullptr;
    if (!link && path) link = path->destroyTank.get();
    Escape(g, link);
}

void DestroyObjects::Escape(engine::GameObject& vehicle, DestroyTank* link) {
    // Drops entries whose vehicle no longer exists, so the list does not grow with every car of
    // the mission.
    std::erase_if(escaped_, [](const auto& r) { return !r; });
    for (const auto& done : escaped_)
        if (done.get() == &vehicle) return;
    if (link && link->destroyed()) return;  // a wreck that rolls in has not got away
    // Recorded even when there is no link, so a second touch does not repeat the offer.
    escaped_.emplace_back(&vehicle);
    // Must come before DeactiveTank, which lowers the fill: the offer goes by what the bar held on
    // arrival.
    if (auto* bar = BarForCompletingAndOverGame::Instance.get())
        if (engine::Image* fill = bar->image(); fill && fill->fillAmount <= kEarnBarAt)
            if (auto* buttons = ButtonController::Instance.get())
                if (buttons->EarnBarButtonObj) buttons->EarnBarButtonObj->setActive(true);
    if (link) link->DeactiveTank();
}

}  // namespace game
