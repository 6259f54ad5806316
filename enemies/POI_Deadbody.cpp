/*
 * Links itself to the nearest record upwards in the hierarchy, then disables itself even when none
 * is found.
 */
#include "enemies/POI_Deadbody.h"

#include "enemies/CharacterStats.h"
#include "engine/core/GameObject.h"

namespace game {

void POI_Deadbody::start() {
    owner = gameObject().getComponentInParent<CharacterStats>();
    if (CharacterStats* stats = owner.get()) stats->enableOnDeath = this;
    setEnabled(false);
}

}  // namespace game
