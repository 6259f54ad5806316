// The gunner's camera: the touch-look drag (or the mouse) turns it within the arc the gun
// covers. The aim driver on the same object points the gun where it looks.
#pragma once

#include "engine/core/Behaviour.h"

namespace content::gunner {

class GunnerLook : public engine::Behaviour<GunnerLook> {
public:
    float degreesPerPixel = 0.12f;
    float yawLimit = 75;                 ///< degrees each side of the start
    float pitchDown = 20, pitchUp = 35;  ///< degrees below and above the start

    void start() override;
    void update() override;

private:
    engine::Quat rest_;
    float yaw_ = 0, pitch_ = 0;  ///< degrees from the start
};

}  // namespace content::gunner
