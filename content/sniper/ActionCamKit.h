// The action camera's kit of the sniper rig, as the rifle needs it: the action-camera model
// and the slow bullet's template. For now the model is an empty object and the bullet a plain
// object carrying the action bullet's component; the action camera replaces both.
#pragma once

#include <initializer_list>

namespace engine {
class Scene;
}

namespace game {
class Gun;
}

namespace content::sniper {

/// Gives each of `guns` the one action-camera model and slow bullet.
void addActionCamKit(engine::Scene& scene, std::initializer_list<game::Gun*> guns);

}  // namespace content::sniper
