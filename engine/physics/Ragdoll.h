// Switches the rigid bodies of a character between animated (kinematic, following the
// bones) and simulated (falling as a ragdoll), all at once.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Object.h"

namespace engine {

class Rigidbody;

class Ragdoll : public Behaviour<Ragdoll> {
public:
    /// The bodies it switches; when empty, every Rigidbody on its object and children is
    /// gathered the first time it is needed.
    std::vector<Ref<Rigidbody>> bodies;

    /// True: every body simulated (and woken); false: every body kinematic, still.
    void setDynamic(bool dynamic);
    /// True when every listed body is simulated.
    bool isDynamic() const;
    /// Fills `bodies` from the hierarchy again.
    void gatherBodies();
};

}  // namespace engine
