// A prop that breaks when shot (glass, crates). For now its hit points and the damage the weapons
// deal it.
#pragma once

#include "engine/core/Behaviour.h"

namespace game {

class BreakableObject : public engine::Behaviour<BreakableObject> {
public:
    float hitPoints = 150;

    /// Lowers hitPoints by `damage`; what the prop does at 0 comes with the props.
    void ApplyDamage(float damage) { hitPoints -= damage; }
};

}  // namespace game
