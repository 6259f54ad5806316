// A trigger volume that, once told to (createPointOfInterest), alerts every soldier inside it
// towards its own position.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"

namespace game {

class CharacterStats;

class PointOfInterest : public engine::Behaviour<PointOfInterest> {
public:
    bool createPointOfInterest = false;
    std::vector<engine::Ref<CharacterStats>> affectedChars;

    void update() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace game
