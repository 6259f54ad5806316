/*
 * Refills the way points from the object's direct children, in child order, dropping the earlier
 * list.
 */
#include "enemies/WaypointGroup.h"

#include "engine/core/Transform.h"

namespace game {

void WaypointGroup::rebuild() {
    myTransform = &gameObject();
    wayPoints.clear();
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        wayPoints.emplace_back(gameObject().child(i));
}

}  // namespace game
