// A land mine. For now its hit points and the damage the weapons deal it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class MineExplosion : public engine::Behaviour<MineExplosion> {
public:
    float hitPoints = 100;

    /// Lowers hitPoints by `damage`; what the prop does at 0 comes with the props.
    void ApplyDamage(float damage) { hitPoints -= damage; }
};

}  // namespace game
