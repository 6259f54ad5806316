/*
 * Hides the zoom object once at start; an unset one is skipped.
 */
#include "missions/Level14.h"

#include "engine/core/GameObject.h"

namespace game {

void Level14::start() {
    if (zoom) zoom->setActive(false);
}

}  // namespace game
