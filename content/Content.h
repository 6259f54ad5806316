// What content offers the executable: every scene builder by name, the first scene, and the
// engine modules a running game needs.
#pragma once

namespace engine {
class Engine;
class SceneRegistry;
}  // namespace engine

namespace content {

/// Registers every scene of the game (and the small check scenes) and sets the first one.
void registerScenes(engine::SceneRegistry& registry);
/// Adds the engine modules (physics, rendering, audio, ...) that scenes rely on.
void installSystems(engine::Engine& engine);

}  // namespace content
