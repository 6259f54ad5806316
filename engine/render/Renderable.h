// Base of every component the renderer draws (mesh, particles, line, trail): its material,
// shadow casting and receiving, and the bounds the renderer culls with. The component's
// enabled flag is the renderer's on/off switch.
#pragma once

#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/render/Aabb.h"
#include "engine/render/Material.h"

namespace engine {

class RenderContext;

enum class ShadowCasting { Off, On, ShadowsOnly };

class Renderable : public Behaviour<Renderable> {
public:
    Renderable() = default;
    /// Copies the designer values; the copy shares the material until it asks for its own.
    Renderable(const Renderable& o)
        : Behaviour<Renderable>(o),
          shadowCasting(o.shadowCasting),
          receiveShadows(o.receiveShadows),
          sharedMaterial(o.sharedMaterial) {}

    ShadowCasting shadowCasting = ShadowCasting::On;
    bool receiveShadows = true;
    /// Possibly shared with other renderers; null draws the default white material.
    std::shared_ptr<Material> sharedMaterial;

    /// This renderer's own material: the first call copies a shared one, so that a change
    /// here leaves the other renderers as they were.
    Material& material();
    /// The material drawn with (the shared one, or the default).
    const Material& drawMaterial() const;

    void onEnable() override;
    void onDisable() override;

    /// World-space box the renderer culls with.
    virtual Aabb worldBounds() const;
    /// Adds what this renderer draws for one camera (or for the shadow map).
    virtual void record(RenderContext& ctx) const;
    virtual bool castsShadows() const { return false; }

private:
    friend class Renderer;
    int32_t registrySlot_ = -1;  ///< place in the renderer's list while enabled
    bool ownsMaterial_ = false;
};

}  // namespace engine
