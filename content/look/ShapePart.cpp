/*
 * Creates a coloured primitive as a child object, attached to its parent from the start so that
 * position, rotation and scale all count in the parent's space.
 */
#include "content/look/ShapePart.h"

#include "engine/core/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace content::look {

engine::GameObject& shapePart(engine::Scene& s, const char* name, engine::GameObject& parent,
                              engine::PrimitiveType shape, const engine::Vec3& at,
                              const engine::Vec3& size, const engine::Color& color,
                              const engine::Quat& rotation) {
    engine::GameObject& g = s.create(name, &parent);
    g.transform().setLocalPosition(at);
    g.transform().setLocalRotation(rotation);
    // A scaled parent multiplies this size as well, so parts are best hung on unscaled objects.
    g.transform().setLocalScale(size);
    g.addComponent<engine::MeshRenderer>(shape).material().color = color;
    return g;
}

}  // namespace content::look
