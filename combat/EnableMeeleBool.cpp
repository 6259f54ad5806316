/*
 * Registers the handler under a shared name constant, so it can be reached by name; a call changes
 * no state.
 */
#include "combat/EnableMeeleBool.h"

#include "combat/CombatNames.h"
#include "engine/core/Log.h"

namespace game {

void EnableMeeleBool::reflect(engine::Reflector<EnableMeeleBool>& r) {
    r.method(method::kEnableMeeleAttack, &EnableMeeleBool::EnableMeeleAttack);
}

void EnableMeeleBool::EnableMeeleAttack() {
    log().info("ENABLE");
}

}  // namespace game
