/*
 * Marks the slots listed as back positions at start, skipping unset references.
 */
#include "enemies/CoverPosition.h"

#include "enemies/CoverBase.h"

namespace game {

void CoverPosition::start() {
    for (const auto& slot : BackPositions)
        if (CoverBase* s = slot.get()) s->backPos = true;
}

}  // namespace game
