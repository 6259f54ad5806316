/*
 * Applies one kinematic state to a list of bodies, gathered on first use if empty, and reads the
 * common state back from the bodies themselves.
 */
#include "engine/physics/Ragdoll.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Ragdoll::gatherBodies() {
    bodies.clear();
    for (Rigidbody* b : gameObject().getComponentsInChildren<Rigidbody>(true))
        bodies.emplace_back(b);
}

void Ragdoll::setDynamic(bool dynamic) {
    if (bodies.empty()) gatherBodies();
    for (Ref<Rigidbody>& b : bodies) {
        if (!b) continue;
        if (!dynamic) {
            // Velocities are cleared before the switch, so no simulated motion is carried into the
            // kinematic state.
            b->setVelocity(Vec3::zero());
            b->setAngularVelocity(Vec3::zero());
        }
        b->setIsKinematic(!dynamic);
        if (dynamic) b->wakeUp();
    }
}

bool Ragdoll::isDynamic() const {
    // Stays false when the list is empty or its references are all null, so such a ragdoll is not
    // dynamic.
    bool any = false;
    for (const Ref<Rigidbody>& b : bodies) {
        if (!b) continue;
        if (b->isKinematic()) return false;
        any = true;
    }
    return any;
}

}  // namespace engine
