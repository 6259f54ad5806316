// Fades and gates a UI subtree: nested groups multiply their alpha and AND their
// interactable and blocksRaycasts flags (unless a group ignores the groups above it).
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {

class CanvasGroup : public Behaviour<CanvasGroup> {
public:
    float alpha = 1;             ///< 0..1, multiplies every graphic below
    bool interactable = true;    ///< false: the controls below take no presses
    bool blocksRaycasts = true;  ///< false: the elements below are not hit at all
    bool ignoreParentGroups = false;

    static void reflect(Reflector<CanvasGroup>& r) {
        r.field("alpha", &CanvasGroup::alpha)
            .field("interactable", &CanvasGroup::interactable)
            .field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    }
};

}  // namespace engine
