// A coloured line segment in world space for debug drawing (physics colliders, navigation
// meshes); the renderer draws the lines its debug sources hand it while debug drawing is on.
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {

struct DebugLine {
    Vec3 a, b;  ///< world space, scene units
    Color color;
};

}  // namespace engine
