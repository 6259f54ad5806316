// A trigger volume that sends an NPC to a point while the player stands in it, and turns the
// NPC to the player once it has arrived; triggers chain through nextMoveTrigger.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class AudioClip;
}

namespace game {

class AIR;

class MoveTrigger : public engine::Behaviour<MoveTrigger> {
public:
    engine::Ref<AIR> npcToMove;
    engine::Ref<engine::GameObject> movePosition;
    bool runToGoal = false, moved = false, rotated = false;
    engine::Ref<engine::GameObject> nextMoveTrigger;
    bool isStartingTrigger = false;
    std::vector<std::shared_ptr<const engine::AudioClip>> followSnds;
    float followVol = 1;

    void start() override;
    void update() override;
    void onTriggerStay(engine::Collider& other) override;
};

}  // namespace game
