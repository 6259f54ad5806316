// Designer values the machines read every frame: a NaN among them counts as 0, with one log
// line a value, so that a bad number stops a part instead of spreading through the physics.
#pragma once

#include <cmath>
#include <initializer_list>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game::machine {

inline void zeroNaNs(const engine::Component& c,
                     std::initializer_list<std::pair<const char*, float*>> values) {
    for (const auto& [name, value] : values)
        if (std::isnan(*value)) {
            c.log().warning("{0} '{1}': {2} is not a number; counted as 0", c.className(),
                            c.gameObject().name(), name);
            *value = 0;
        }
}

}  // namespace game::machine
