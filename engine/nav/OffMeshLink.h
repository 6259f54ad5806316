// A link placed by content between two points the mesh does not join (a gap, a ledge, a
// ladder): agents plan across it and cross it, reported by NavMeshAgent::isOnOffMeshLink.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/nav/NavArea.h"

namespace engine {

class OffMeshLink : public Behaviour<OffMeshLink> {
public:
    /// The ends are these objects' positions at bake time, each within the bake's max climb
    /// (0.4 m by default) above or below the mesh and within `radius` of it sideways. A link
    /// with a missing end is left out with a log line.
    Ref<GameObject> start;
    Ref<GameObject> end;
    bool bidirectional = true;
    /// Walkable or Jump (a higher path cost); NotWalkable keeps the link closed.
    NavArea area = NavArea::Walkable;
    float radius = 1.0f;  ///< m, how far an end may be from the mesh [> 0]

    static void reflect(Reflector<OffMeshLink>& r) {
        r.field("bidirectional", &OffMeshLink::bidirectional).field("radius", &OffMeshLink::radius);
    }
};

}  // namespace engine
