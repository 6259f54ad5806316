// The sniper rifle whose model an animator drives: the bolt and reload run on the animator's
// triggers and states, and the case flies at the bolt's ejection time.
#pragma once

#include <string_view>

#include "combat/Gun.h"

namespace engine {
class Animator;
}

namespace game {

class GunMecanim : public engine::Behaviour<GunMecanim, Gun> {
public:
    static constexpr std::string_view kBoltTrigger = "Bolt", kReloadTrigger = "Reload",
                                      kShootTrigger = "Shoot", kRifleBool = "Rifle";
    static constexpr float kBoltDone = 0.9f;  ///< normalised bolt time that chambers a round

    engine::Ref<engine::Animator> animator;  ///< looked up on the rifle when not set
    float coolDown = 0.1f;                   ///< s: the bolt's fallback time outside the bolt state

    void start() override;
    void UpdateGun() override;
    void ShootAnimation() override;
};

}  // namespace game
