// Scenery of the environment kit: trees (a trunk and layered crowns) and burnt-out car wrecks
// (a body, a cabin and wheels). Each is one object with one mesh, its collider where a shot or
// a walker meets it, tagged and navigation-static.
#pragma once

#include <string>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {

/// A broadleaf tree `height` m tall on `base`; `seed` varies its crowns.
engine::GameObject& tree(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                         float height = 7, int seed = 0);
/// A car wreck on `base`, turned `yaw` degrees, its paint burnt to `color`.
engine::GameObject& wreck(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                          float yaw, const engine::Color& color);

}  // namespace content::env
