// A path for the path-following cars: its child transforms are the nodes. It draws itself only
// as debug lines (node to node, closed, and a wire sphere at each node); at run time it is
// data.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/render/DebugLine.h"

namespace game {

class CarPath : public engine::Behaviour<CarPath> {
public:
    static constexpr float kNodeRadius = 0.3f;  ///< m, the node spheres
    static constexpr int kCircleSegments = 12;

    engine::Color lineColor{1, 1, 1, 1};
    std::vector<engine::Ref<engine::GameObject>> nodes;  ///< filled by debugLines

    /// The path's lines: its children in order, closed from the last to the first when there
    /// are two or more, and a sphere at each.
    void debugLines(std::vector<engine::DebugLine>& out);

    /// A wire sphere of three circles about `centre`.
    static void wireSphere(const engine::Vec3& centre, float radius, const engine::Color& color,
                           std::vector<engine::DebugLine>& out);
};

}  // namespace game
