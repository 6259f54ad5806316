// The environment scenes "Env-1", "Env-2" and "Env-3", and "LevelSelection".
#pragma once

namespace engine {
class SceneRegistry;
}

namespace content::world {

void registerWorlds(engine::SceneRegistry& registry);

}  // namespace content::world
