// A drawn part of a content-built model: a child shaped as one primitive.
#pragma once

#include "engine/core/math/Quat.h"
#include "engine/core/math/Vec.h"
#include "engine/render/Mesh.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::look {

/// A child `name` of `parent` drawn as `shape` in `color`: placed at `at`, turned by `rotation`
/// and scaled to `size`, all in the parent's space.
engine::GameObject& shapePart(engine::Scene& s, const char* name, engine::GameObject& parent,
                              engine::PrimitiveType shape, const engine::Vec3& at,
                              const engine::Vec3& size, const engine::Color& color,
                              const engine::Quat& rotation = engine::Quat::identity());

}  // namespace content::look
