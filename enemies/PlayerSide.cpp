/*
 * Forwards requests to hooks on the engine's installed PlayerSide, looking the system up afresh on
 * each call. The hook is tested before use because calling an empty std::function throws; a hook
 * that is present may still return null, which callers must expect.
 */
#include "enemies/PlayerSide.h"

#include "engine/core/Component.h"
#include "engine/core/Engine.h"

namespace game {

PlayerSide* PlayerSide::of(engine::Engine& e) { return e.system<PlayerSide>(); }

CharacterStats* PlayerSide::rig(engine::Engine& e) {
    const PlayerSide* side = of(e);
    return side && side->rigStats ? side->rigStats() : nullptr;
}

CharacterStats* PlayerSide::car(engine::Engine& e) {
    const PlayerSide* side = of(e);
    return side && side->carStats ? side->carStats() : nullptr;
}

CharacterStats* PlayerSide::rigOrCar(engine::Engine& e) {
    if (CharacterStats* stats = rig(e)) return stats;
    return car(e);
}

void PlayerSide::sound(engine::Engine& e, std::string_view method) {
    const PlayerSide* side = of(e);
    if (!side || !side->soundFacade) return;
    if (engine::Component* facade = side->soundFacade()) facade->call(method);
}

}  // namespace game
