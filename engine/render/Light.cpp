/*
 * Registers a light with the Renderer while it is enabled, doing nothing without a Renderer.
 */
#include "engine/render/Light.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void Light::onEnable() {
    if (auto* r = engine().system<Renderer>()) r->addLight(*this);
}

void Light::onDisable() {
    if (auto* r = engine().system<Renderer>()) r->removeLight(*this);
}

}  // namespace engine
