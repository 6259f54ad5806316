// A light whose intensity wanders by noise between two bounds (fires, lamps).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Light;
}

namespace game {

class Lightflicker : public engine::Behaviour<Lightflicker> {
public:
    static constexpr float kSeedRange = 6;  ///< the noise seed is drawn from [0, this]

    float minFlickerIntensity = 0.5f;
    float maxFlickerIntensity = 2.5f;
    engine::Ref<engine::Light> mylight;  ///< the light on this object, found when missing
    float randomintensity = 0;           ///< noise seed, drawn at start

    void start() override;
    void update() override;
};

}  // namespace game
