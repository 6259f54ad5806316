// An image effect on its camera: what lies away from the focal distance blurs, and bright
// colour blooms. Switched on and off through the component's enabled flag.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class DepthOfField : public Behaviour<DepthOfField> {
public:
    float focalDistance = 10;     ///< scene units from the camera that stay sharp
    float focalRange = 8;         ///< scene units over which the blur reaches full strength
    float blurRadius = 6;         ///< pixels at full strength
    float bloomThreshold = 0.8f;  ///< 0..1 brightness above which colour glows
    float bloomIntensity = 0.6f;  ///< 0 turns bloom off

    static void reflect(Reflector<DepthOfField>& r) {
        r.field("focalDistance", &DepthOfField::focalDistance)
            .field("focalRange", &DepthOfField::focalRange)
            .field("blurRadius", &DepthOfField::blurRadius)
            .field("bloomIntensity", &DepthOfField::bloomIntensity);
    }
};

}  // namespace engine
