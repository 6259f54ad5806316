// On the content's casing and clip objects: a landing sound (none on the player rig), and
// back to the world origin, switched off, 1.2 s after it was switched on.
#pragma once

#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace game {

class BulletCasing_Destroyer : public engine::Behaviour<BulletCasing_Destroyer> {
public:
    static constexpr float kLifetime = 1.2f;  ///< s from switch-on to DeactiveCasing
    /// Lying still (m/s, rad/s, for s) it stops being simulated for the rest of its life.
    static constexpr float kRestSpeed = 0.1f, kRestSpin = 20, kSleepDelay = 0.25f;

    std::vector<std::shared_ptr<const engine::AudioClip>> shellSounds;  ///< designer

    static void reflect(engine::Reflector<BulletCasing_Destroyer>& r);

    void onEnable() override;
    void onDisable() override;
    void onCollisionEnter(const engine::Collision& c) override;
    void DeactiveCasing();

private:
    void resetPose();
};

}  // namespace game
