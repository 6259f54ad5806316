// One coloured world-space segment for debug drawing (colliders, navigation mesh).
#pragma once

#include "engine/core/math/Vec.h"

namespace engine {

struct DebugLine {
    Vec3 a, b;
    Color color;
};

}  // namespace engine
