// What the objective counters and points share: the objective panel an entry belongs to, an
// entry marked done, and the marker check (the markers in order up to the first one not
// shown, which opens the next point).
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace game {

/// The panel of an objective panel entry: the entry sits in the panel's list, so its
/// grandparent; null when the entry or a parent is missing.
inline engine::GameObject* objectivePanelOf(engine::GameObject* entry) {
    engine::GameObject* list = entry ? entry->parent() : nullptr;
    return list ? list->parent() : nullptr;
}

/// Shows `entry`'s child `doneMark` (when it has one) and the entry's panel; false when the
/// entry is unset.
inline bool showObjectiveDone(engine::GameObject* entry, size_t doneMark) {
    if (!entry) return false;
    if (entry->childCount() > doneMark) entry->child(doneMark)->setActive(true);
    if (engine::GameObject* panel = objectivePanelOf(entry)) panel->setActive(true);
    return true;
}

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
