/*
 * Gives drawable components their material and renderer registration, with a point-sized box and
 * an empty record() as defaults to override.
 */
#include "engine/render/Renderable.h"

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"

namespace engine {

Material& Renderable::material() {
    // Copies once, then returns the same material. The copy constructor leaves this flag false, so
    // a cloned component makes its own copy on first use.
    if (!ownsMaterial_) {
        sharedMaterial = sharedMaterial ? std::make_shared<Material>(*sharedMaterial)
                                        : std::make_shared<Material>();
        ownsMaterial_ = true;
    }
    return *sharedMaterial;
}

const Material& Renderable::drawMaterial() const {
    static const Material kDefault;
    return sharedMaterial ? *sharedMaterial : kDefault;
}

void Renderable::onEnable() {
    if (auto* r = engine().system<Renderer>()) r->addRenderable(*this);
}

void Renderable::onDisable() {
    if (auto* r = engine().system<Renderer>()) r->removeRenderable(*this);
}

Aabb Renderable::worldBounds() const {
    return Aabb(transform().position(), Vec3::zero());
}

void Renderable::record(RenderContext&) const {}

}  // namespace engine
