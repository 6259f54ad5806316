/*
 * Advances an angle by the frame time and places the object on the circle afresh, overwriting any
 * position set elsewhere.
 */
#include "content/demo/DemoOrbit.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/math/Mathf.h"

namespace content::demo {

void DemoOrbit::update() {
    angle_ = engine::mathf::repeat(angle_ + degreesPerSecond * time().deltaTime(), 360);
    const float a = angle_ * engine::mathf::kDeg2Rad;
    // Angle 0 lies towards +Z and 90 towards +X.
    transform().setPosition(centre + engine::Vec3{std::sin(a), 0, std::cos(a)} * radius);
}

}  // namespace content::demo
