// Cover of the environment kit, shaped by what tells it apart at a glance: sandbag walls as
// rows of squashed bags, low walls with a coping, crates with their framing boards, barrels
// as drums with rims, and fences of posts and rails. Each is one object with one mesh and
// one collider, tagged for footsteps and impacts, navigation-static and not walked on.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/math/Vec.h"

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace content::env {

inline constexpr float kSandbagHeight = 0.24f;                                ///< m a row
inline constexpr float kSandbagLength = 0.6f;                                 ///< m a bag
inline constexpr float kCoverBarrelRadius = 0.3f, kCoverBarrelHeight = 0.9f;  ///< m

/// An environment object at `base` turned `yaw` degrees, tagged `tag`, that the walking mesh
/// goes round: its top is no place to stand.
engine::GameObject& placeObstacle(engine::Scene& s, const std::string& name,
                                  const engine::Vec3& base, float yaw, std::string_view tag);
/// A wall of `rows` rows of bags, `length` m long, standing on `base` turned `yaw` degrees.
engine::GameObject& sandbagWall(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                                float yaw, float length, int rows = 4);
/// A plastered wall `length` m long and `height` m high standing on `base`.
engine::GameObject& lowWall(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                            float yaw, float length, float height = 1.1f);
/// A crate `size` m a side resting on `base`.
engine::GameObject& coverCrate(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                               float yaw, float size = 1, float tint = 1);
/// A drum standing on `base`, with its rims and bands.
engine::GameObject& coverBarrel(engine::Scene& s, const std::string& name, const engine::Vec3& base,
                                const engine::Color& color);
/// A fence of posts every 2 m and two rails from `from` to `to` (on the ground).
engine::GameObject& fence(engine::Scene& s, const std::string& name, const engine::Vec3& from,
                          const engine::Vec3& to);

}  // namespace content::env
