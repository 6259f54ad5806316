// What content offers the executable: every scene builder by name, the first scene, and the
// engine modules a running game needs.
#pragma once

#include "engine/services/ServiceSettings.h"

namespace engine {
class Engine;
class SceneRegistry;
}  // namespace engine

namespace content {

/// How the executable runs, as far as the engine modules care.
struct SystemSettings {
    bool windowed = false;    ///< a real window; false: headless
    bool pictures = false;    ///< headless but screenshots wanted: an offscreen GL context
    bool fullscreen = false;  ///< windowed: full screen
    engine::services::ServiceSettings services;  ///< how the platform stand-ins behave
};

/// Registers every scene of the game (and the small check scenes) and sets the first one.
void registerScenes(engine::SceneRegistry& registry);
/// Adds the engine modules (physics, rendering, audio, ...) that scenes rely on.
/// The window comes first (it feeds input), then the renderer; the platform services last.
void installSystems(engine::Engine& engine, const SystemSettings& settings = {});

}  // namespace content
