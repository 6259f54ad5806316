/*
 * Replaces NaN values in place through the given pointers, which must not be null.
 */
#include "enemies/DesignerValue.h"

#include <cmath>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

void zeroIfNaN(const engine::Component& owner,
               std::initializer_list<std::pair<const char*, float*>> values) {
    for (const auto& [field, value] : values) {
        // NaN fails every ordinary comparison, hence isnan; infinities and negative values pass
        // unchanged.
        if (!std::isnan(*value)) continue;
        *value = 0;
        owner.log().warning("{0} on '{1}': {2} is not a number; 0 is used", owner.className(),
                            owner.gameObject().name(), field);
    }
}

}  // namespace game
