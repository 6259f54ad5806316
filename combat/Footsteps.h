// The player's step and landing sounds by surface: the ground's tag ("Grass", "Stone",
// "Gravel", "Wood", "Sand", "Metal", "Dirt") picks a list of step clips; prone, climbing and
// water have lists of their own. The walking camera's animation calls FootstepSfx.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Behaviour.h"

namespace engine {
class AudioSource;
}

namespace game {

class FPSPlayer;
class FPSRigidBodyWalker;

class Footsteps : public engine::Behaviour<Footsteps> {
public:
    using Clip = std::shared_ptr<const engine::AudioClip>;
    using Clips = std::vector<Clip>;

    static constexpr float kAfterLanding = 0.3f;  ///< s after a landing before steps sound
    static constexpr float kMinHitPoints = 1;     ///< at or below, no steps

    std::string materialType;  ///< the tag of the ground under the player
    bool onTerrain = false;
    int terrainIndex = 0;
    int dirtTerrainIndex1 = 0, dirtTerrainIndex2 = 0, dirtTerrainIndex3 = 0;
    int stoneTerrainIndex1 = 0, stoneTerrainIndex2 = 0, stoneTerrainIndex3 = 0;
    int grassTerrainIndex1 = 0, grassTerrainIndex2 = 0, grassTerrainIndex3 = 0;
    int gravelTerrainIndex1 = 0, gravelTerrainIndex2 = 0, gravelTerrainIndex3 = 0;
    int sandTerrainIndex1 = 0, sandTerrainIndex2 = 0, sandTerrainIndex3 = 0;

    Clips dirtSteps, stoneSteps, grassSteps, gravelSteps, sandSteps, defaultSteps, woodSteps,
        metalSteps, waterSounds, climbSounds, proneSteps;
    float dirtStepVol = 1, stoneStepVol = 1, grassStepVol = 1, gravelStepVol = 1, sandStepVol = 1,
          defaultStepVol = 1, woodStepVol = 1, metalStepVol = 1, waterSoundVol = 1,
          climbSoundVol = 1, proneStepVol = 1;
    Clip dirtLand, metalLand, woodLand, waterLand, stoneLand;
    Clips foliageSounds;
    engine::Ref<engine::AudioSource> aSource;  ///< non-positional; the player's third source

    engine::Ref<FPSPlayer> FPSPlayerComponent;
    engine::Ref<FPSRigidBodyWalker> FPSWalkerComponent;

    static void reflect(engine::Reflector<Footsteps>& r);

    void start() override;
    /// Plays one step sound for the ground under the player (called by animation events).
    void FootstepSfx();
    /// The landing clip for a ground tag ("Dirt", "Metal", "Wood", "Stone", "Water"); null
    /// for any other.
    Clip landClip(std::string_view tag) const;
    /// The step list and volume for a ground tag; the default list for unknown tags.
    const Clips& stepsFor(std::string_view tag, float& volume) const;

    /// The last clip played (for checks).
    const engine::AudioClip* lastClip() const { return lastClip_; }

private:
    void play(const Clips& list, float volume);
    const engine::AudioClip* lastClip_ = nullptr;
};

}  // namespace game
