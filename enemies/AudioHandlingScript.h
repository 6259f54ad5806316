// A tank's sounds: engine idle and running, brakes, the gun and the turret, each a source
// switched on and off by its volume. A tank starts silent.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"

namespace engine {
class AudioSource;
}

namespace game {

class AudioHandlingScript : public engine::Behaviour<AudioHandlingScript> {
public:
    engine::Ref<engine::AudioSource> IdleEngine, RunningEngine, Shoot, Brakes, Turret;
    /// The last one started; read by nothing.
    static engine::ClassWide<engine::Ref<AudioHandlingScript>> Instance;

    void start() override;

    void ShootSound();  ///< the gun's sound from its start
    void RunningEngineSound();
    void StopRunningEngineSound();
    void IdleEngineSound();
    void StopIdleEngineSound();
    void BrakeSound();
    void StopBrakeSound();
    void StopSound();  ///< both engine sounds off
};

}  // namespace game
