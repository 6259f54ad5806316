// An enemy car's health: the fill of its health-bar image, lowered by the player's weapons.
// For now the bar and the objects hidden when the car is finished; the wreck's handling
// comes with the vehicles.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace game {

class CarHealth : public engine::Behaviour<CarHealth> {
public:
    engine::Ref<engine::Image> HealthBar;  ///< fill amount 0..1 is the car's health
    std::vector<engine::Ref<engine::GameObject>> DeactiveObj;  ///< hidden when finished
    engine::Ref<engine::GameObject> explosion;                 ///< spawned when finished

    /// Hides `DeactiveObj` once the car is finished.
    void DeactiveCarObj();
};

}  // namespace game
