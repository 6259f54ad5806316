#include "content/Content.h"

#include "content/fixtures/Fixtures.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
    fixtures::registerScenes(registry);
    registry.setFirstScene(std::string(fixtures::kFirst));
}

void installSystems(engine::Engine& engine) {
    engine.addSystem<engine::AudioSystem>(engine);
}

}  // namespace content
