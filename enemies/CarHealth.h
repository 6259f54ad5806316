// An enemy car's health: the fill of its health-bar image, lowered by the player's weapons,
// and the car's end: its parts hidden and its explosion spawned.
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

    static constexpr float kExplosionLifetime = 5;  ///< s the spawned explosion stays

    /// Hides `DeactiveObj` and spawns `explosion` at the car, unturned, once the car is
    /// finished.
    void DeactiveCarObj();
};

}  // namespace game
