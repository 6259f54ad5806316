// The vehicles-to-destroy counter and escape zone of a vehicle mission. Destroyed vehicles
// lower the count (at 0 the level is won); a vehicle that reaches the zone drains the mission
// bar. Each vehicle escapes once, and a destroyed one no longer escapes.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class Text;
}

namespace game {

class DestroyTank;

class DestroyObjects : public engine::Behaviour<DestroyObjects> {
public:
    static constexpr float kEarnBarAt = 0.8f;  ///< mission bar at or below which it is offered

    static engine::ClassWide<engine::Ref<DestroyObjects>> Instance;

    int HowManyVehiclesToDestroy = 0;
    float barReduceAmmout = 0;                  ///< mission bar drained per escaped vehicle
    engine::Ref<engine::GameObject> Bar;        ///< the mission bar's HUD object
    engine::Ref<engine::Text> TextObj;          ///< optional: shows the count
    std::string TextYouWantToRightInEnemyLeft;  ///< the label, on the text's parent

    static void reflect(engine::Reflector<DestroyObjects>& r);
    void start() override;
    void onCollisionEnter(const engine::Collision& c) override;

    /// A vehicle destroyed by the player: the count drops and shows while 0 or more; at 0 or
    /// below the level is won, otherwise the spawner is asked for the next car.
    void VehicleDestroyed();
    /// A vehicle reached the zone: the earn-bar offer at a low bar, then its escape. Each
    /// vehicle once; a destroyed vehicle is not counted.
    void Escape(engine::GameObject& vehicle, DestroyTank* link);

private:
    std::vector<engine::Ref<engine::GameObject>> escaped_;
};

}  // namespace game
