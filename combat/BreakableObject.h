// A prop that breaks when shot (glass, crates): at no hit points left it bursts its break
// particles, plays its sound and turns invisible and solid no more; while broken it lets go
// of whatever is stuck in it, and it is removed once its particles are gone.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/render/ParticleSystem.h"

namespace game {

class BreakableObject : public engine::Behaviour<BreakableObject> {
public:
    static constexpr float kWatchInterval = 0.1f;  ///< s between the broken prop's checks
    static constexpr float kMinPitch = 0.95f;      ///< of the time scale: the lowest pitch

    float hitPoints = 150;
    engine::Ref<engine::ParticleSystem> breakParticles;  ///< on its object, when it has one
    bool broken = false;
    engine::Ref<engine::GameObject> myTransform;

    static void reflect(engine::Reflector<BreakableObject>& r);

    void awake() override;
    /// Lowers hitPoints by `damage` (NaN or negative: nothing, one log line); at 0 or below it
    /// breaks, once.
    void ApplyDamage(float damage);

private:
    void breakApart();
    engine::Routine watchBroken();

    bool warnedDamage_ = false;
};

}  // namespace game
