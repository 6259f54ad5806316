/*
 * Takes over Tyre's rotation at each update, or does nothing while Tyre is unset.
 */
#include "enemies/TyreRotation1.h"

#include "engine/core/Transform.h"

namespace game {

void TyreRotation1::update() {
    if (Tyre) transform().setRotation(Tyre->transform().rotation());
}

}  // namespace game
