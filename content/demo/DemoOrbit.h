// Moves its object round a circle on the ground plane at a steady rate (demo scene).
#pragma once

#include "engine/core/Behaviour.h"

namespace content::demo {

class DemoOrbit : public engine::Behaviour<DemoOrbit> {
public:
    engine::Vec3 centre;
    float radius = 2;  ///< scene units
    float degreesPerSecond = 90;

    static void reflect(engine::Reflector<DemoOrbit>& r) {
        r.field("centre", &DemoOrbit::centre)
            .field("radius", &DemoOrbit::radius)
            .field("degreesPerSecond", &DemoOrbit::degreesPerSecond);
    }
    void update() override;

private:
    float angle_ = 0;  ///< degrees
};

}  // namespace content::demo
