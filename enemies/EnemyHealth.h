// A health bar on a tank's hit box: rockets and grenade slugs empty the bar of the tank they
// strike. It has no behaviour of its own.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
}

namespace game {

class EnemyHealth : public engine::Behaviour<EnemyHealth> {
public:
    engine::Ref<engine::Image> HealthBar;
    float HealthFloat = 0;  ///< read by nothing
};

}  // namespace game
