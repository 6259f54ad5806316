/*
 * Scales each update's turn by the frame time, so the speed doesn't depend on the frame rate.
 */
#include "content/demo/DemoSpinner.h"

#include "engine/core/Time.h"

namespace content::demo {

void DemoSpinner::update() {
    transform().rotate(engine::Vec3::up(), degreesPerSecond * time().deltaTime(),
                       engine::Space::World);
}

}  // namespace content::demo
