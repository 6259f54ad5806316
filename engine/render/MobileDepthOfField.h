// The cheaper depth-of-field effect: a smaller blur at lower resolution and no bloom.
// Switched on and off through the component's enabled flag.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class MobileDepthOfField : public Behaviour<MobileDepthOfField> {
public:
    float focalDistance = 10;  ///< scene units from the camera that stay sharp
    float focalRange = 10;     ///< scene units over which the blur reaches full strength
    float blurRadius = 3;      ///< pixels at full strength

    static void reflect(Reflector<MobileDepthOfField>& r) {
        r.field("focalDistance", &MobileDepthOfField::focalDistance)
            .field("focalRange", &MobileDepthOfField::focalRange)
            .field("blurRadius", &MobileDepthOfField::blurRadius);
    }
};

}  // namespace engine
