#include "content/Content.h"

#include "content/fixtures/Fixtures.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavWorld.h"

namespace content {

void registerScenes(engine::SceneRegistry& registry) {
    fixtures::registerScenes(registry);
    registry.setFirstScene(std::string(fixtures::kFirst));
}

void installSystems(engine::Engine& engine) {
    engine.addSystem<engine::AudioSystem>(engine);
    engine.addSystem<engine::AnimationSystem>(engine);
    engine.addSystem<engine::NavWorld>(engine);
}

}  // namespace content
