// Marks an object (and, by default, its children) as navigation-static: the colliders of the
// marked objects are baked into the navigation mesh when the scene is built.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/nav/NavArea.h"

namespace engine {

class NavStatic : public Behaviour<NavStatic> {
public:
    /// Walkable: agents walk on the tops of these colliders. NotWalkable: they only block.
    NavArea area = NavArea::Walkable;
    /// Children without a NavStatic of their own are baked with this one's area.
    bool includeChildren = true;
};

}  // namespace engine
