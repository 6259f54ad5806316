/*
 * Adds the component to the renderer while enabled; without a renderer system, both calls do
 * nothing.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

void RenderSettings::onEnable() {
    if (auto* r = engine().system<Renderer>()) r->addSettings(*this);
}

void RenderSettings::onDisable() {
    if (auto* r = engine().system<Renderer>()) r->removeSettings(*this);
}

}  // namespace engine
