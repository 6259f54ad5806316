// Turns its object about the world up axis at a steady rate (demo scene).
#pragma once

#include "engine/core/Behaviour.h"

namespace content::demo {

class DemoSpinner : public engine::Behaviour<DemoSpinner> {
public:
    float degreesPerSecond = 45;

    static void reflect(engine::Reflector<DemoSpinner>& r) {
        r.field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
    }
    void update() override;
};

}  // namespace content::demo
