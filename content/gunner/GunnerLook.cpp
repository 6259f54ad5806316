#include "content/gunner/GunnerLook.h"

#include <algorithm>

#include "engine/core/Input.h"
#include "engine/core/Transform.h"

namespace content::gunner {

void GunnerLook::start() {
    rest_ = transform().rotation();
}

void GunnerLook::update() {
    const engine::Vec2 drag = input().lookDelta();
    if (drag.x == 0 && drag.y == 0) return;
    yaw_ = std::clamp(yaw_ + drag.x * degreesPerPixel, -yawLimit, yawLimit);
    // Screen pixels point up: a drag up looks up, which is a negative pitch.
    pitch_ = std::clamp(pitch_ - drag.y * degreesPerPixel, -pitchUp, pitchDown);
    transform().setRotation(rest_ * engine::Quat::euler(pitch_, yaw_, 0));
}

}  // namespace content::gunner
