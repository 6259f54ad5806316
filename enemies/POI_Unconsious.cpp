/*
 * Stores itself in the owning record's enableOnUnconsious before switching off, so the record can
 * reach the disabled component.
 */
#include "enemies/POI_Unconsious.h"

#include "enemies/CharacterStats.h"
#include "engine/core/GameObject.h"

namespace game {

void POI_Unconsious::start() {
    owner = gameObject().getComponentInParent<CharacterStats>();
    if (CharacterStats* stats = owner.get()) stats->enableOnUnconsious = this;
    setEnabled(false);
}

}  // namespace game
