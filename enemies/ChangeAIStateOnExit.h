// An animator state hook: when its state has been left, the soldier enters the AI state
// whose entry it names.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/StateMachineBehaviour.h"

namespace game {

class ChangeAIStateOnExit : public engine::StateMachineBehaviour {
public:
    static constexpr float kDelay = 0.2f;  ///< s asked for; the entry runs at the next pass

    std::string AIName;  ///< a state entry of EnemyAI, such as "AI_State_Normal"

    std::unique_ptr<engine::StateMachineBehaviour> clone() const override {
        return std::make_unique<ChangeAIStateOnExit>(*this);
    }
    void onStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& info,
                     int layer) override;
};

}  // namespace game
