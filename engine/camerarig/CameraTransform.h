// The virtual camera a camera controller works on: a position and an orientation that the
// controller applies to the real camera once the frame's components have had their say.
#pragma once

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"

namespace engine {

struct CameraTransform {
    Vec3 Position;
    Quat Rotation = Quat::identity();

    Vec3 Forward() const { return Rotation * Vec3::forward(); }
    Vec3 Right() const { return Rotation * Vec3::right(); }
    Vec3 Up() const { return Rotation * Vec3::up(); }
};

}  // namespace engine
