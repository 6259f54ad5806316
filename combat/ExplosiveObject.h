// A prop that explodes when shot (barrels). For now its hit points and the damage the weapons and
// grenades deal it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class ExplosiveObject : public engine::Behaviour<ExplosiveObject> {
public:
    float hitPoints = 100;

    /// Lowers hitPoints by `damage`; what the prop does at 0 comes with the props.
    void ApplyDamage(float damage) { hitPoints -= damage; }
};

}  // namespace game
