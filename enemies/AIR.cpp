#include "enemies/AIR.h"

#include "engine/core/Engine.h"

namespace game {

void AIR::CommandNPC() {
    if (factionNum != 1 || !followOnUse) return;
    const float now = time().time();
    if (now - commandedTime <= kCommandInterval) return;
    orderedMove = false;
    commandedTime = now;
    if (followPlayer) {
        startPosition = transform().position();
        followPlayer = false;
    } else {
        followPlayer = true;
    }
}

void AIR::GoToPosition(const engine::Vec3& position) {
    moveTarget = position;
    orderedMove = true;
    followPlayer = false;
}

}  // namespace game
