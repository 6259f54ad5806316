// An enemy gun that tracks and fires at what enters its trigger. For now only the target the
// player's mounted gun hands it when it fires on an alert surface; tracking and bursts come
// with the machines.
#pragma once

#include "engine/core/Behaviour.h"

namespace engine {
class Transform;
}

namespace game {

class Turret : public engine::Behaviour<Turret> {
public:
    engine::Ref<engine::GameObject> target;  ///< what it aims at; none while idle
    /// Shown by the rocket and slug blasts that remove the gun.
    engine::Ref<engine::GameObject> ActiveObject;
};

}  // namespace game
