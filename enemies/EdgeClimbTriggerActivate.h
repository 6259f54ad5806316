// A trigger that enables another box collider on any contact.
#pragma once

#include "engine/core/Behaviour.h"
#include "engine/physics/BoxCollider.h"

namespace game {

class EdgeClimbTriggerActivate : public engine::Behaviour<EdgeClimbTriggerActivate> {
public:
    engine::Ref<engine::BoxCollider> triggerToActivate;

    void onTriggerEnter(engine::Collider&) override {
        if (engine::BoxCollider* b = triggerToActivate.get()) b->setEnabled(true);
    }
};

}  // namespace game
