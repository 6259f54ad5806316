/*
 * Ticks the CharacterStats found on its own object; without one it does nothing.
 */
#include "combat/PlayerStart.h"

#include "enemies/CharacterStats.h"

namespace game {

void PlayerStart::start() {
    cStats = gameObject().getComponent<CharacterStats>();
    if (cStats) cStats->Init();
}

void PlayerStart::update() {
    if (cStats) cStats->Tick();
}

}  // namespace game
