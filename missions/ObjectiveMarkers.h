// The objective-marker check the soldier and gunner counters share: the markers in order up
// to the first one not shown, which opens the next point.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

/// True when every marker is active (an unset entry counts as shown, logged once through
/// `logged`); else switches `nextPoint` on, when set, and answers false.
inline bool objectivesComplete(const std::vector<engine::Ref<engine::GameObject>>& markers,
                               engine::GameObject* nextPoint, const engine::Component& owner,
                               bool& logged) {
    for (const auto& marker : markers) {
        if (!marker) {
            // An unset entry must not hold the level for good.
            if (!logged)
                owner.log().warning("{0}: an objective marker is not set; counted as shown",
                                    owner.gameObject().name());
            logged = true;
            continue;
        }
        if (marker->activeInHierarchy()) continue;
        if (nextPoint) nextPoint->setActive(true);
        return false;
    }
    return true;
}

}  // namespace game
