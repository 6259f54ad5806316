// A soldier weapon's designer stats. Only the shot sound is used: a soldier's fire is paced
// by its attack behaviour, not by these rates and counts.
#pragma once

#include <memory>

namespace engine {
class AudioClip;
}

namespace game::AI {

struct WeaponStats {
    int curBullets = 300;
    int maxBullets = 300;
    float fireRate = 0.4f;  ///< s between shots; read by nothing
    std::shared_ptr<const engine::AudioClip> shootSound;
};

}  // namespace game::AI
