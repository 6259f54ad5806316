/*
 * Turns the children of a path object into debug lines: debugLines refreshes the node list, links
 * the nodes into a loop and has wireSphere mark each one, both appending to the caller's list.
 */
#include "enemies/CarPath.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Mathf.h"

namespace game {

using engine::Vec3;

void CarPath::debugLines(std::vector<engine::DebugLine>& out) {
    // Rebuilt on each call, so added, removed or reordered children show up and none is listed
    // twice.
    nodes.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        nodes.emplace_back(gameObject().child(i));
    const size_t n = nodes.size();
    for (size_t i = 0; i < n; ++i) {
        const Vec3 p = nodes[i]->transform().position();
        if (i > 0) out.push_back({nodes[i - 1]->transform().position(), p, lineColor});
        wireSphere(p, kNodeRadius, lineColor, out);
    }
    if (n >= 2)
        out.push_back(
            {nodes[n - 1]->transform().position(), nodes[0]->transform().position(), lineColor});
}

void CarPath::wireSphere(const Vec3& c, float r, const engine::Color& color,
                         std::vector<engine::DebugLine>& out) {
    // 12 segments give steps of 30 degrees; the last runs from 330 to 360 and closes the circle,
    // so one sphere adds 3 * 12 = 36 lines.
    const float step = 2 * engine::mathf::kPi / kCircleSegments;
    for (int axis = 0; axis < 3; ++axis)
        for (int i = 0; i < kCircleSegments; ++i) {
            auto at = [&](int k) {
                const float u = std::cos(step * k) * r, v = std::sin(step * k) * r;
                return axis == 0   ? c + Vec3{0, u, v}
                       : axis == 1 ? c + Vec3{u, 0, v}
                                   : c + Vec3{u, v, 0};
            };
            out.push_back({at(i), at(i + 1), color});
        }
}

}  // namespace game
