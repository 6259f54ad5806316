// Installs the soldiers' view of the player's side (enemies/PlayerSide.h) with its hooks into
// the rig, the car, the pain arrow and the sound-effects facade.
#pragma once

namespace engine {
class Engine;
}

namespace content::soldiers {

void installPlayerSide(engine::Engine& engine);

}  // namespace content::soldiers
