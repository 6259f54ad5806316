/*
 * Rebuilds the path from the children, in their order, on every call, so moved or added nodes show
 * at once. Three children give two lines and three spheres, as the last is not joined to the
 * first.
 */
#include "enemies/PathScript1.h"

#include "enemies/CarPath.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace game {

void PathScript1::debugLines(std::vector<engine::DebugLine>& out) {
    path.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        path.emplace_back(gameObject().child(i));
    for (size_t i = 0; i < path.size(); ++i) {
        if (i > 0)
            out.push_back(
                {path[i - 1]->transform().position(), path[i]->transform().position(), RayColor});
        CarPath::wireSphere(path[i]->transform().position(), CarPath::kNodeRadius, RayColor, out);
    }
}

}  // namespace game
