// An animator state hook: entering its state sets the bool `boolName` to `value`; leaving it
// sets the opposite when `onExitReverse` is set.
#pragma once

#include <memory>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/anim/StateMachineBehaviour.h"

namespace game {

class ChangeBoolValue : public engine::StateMachineBehaviour {
public:
    std::string boolName;
    bool value = false, onExitReverse = false;

    std::unique_ptr<engine::StateMachineBehaviour> clone() const override {
        return std::make_unique<ChangeBoolValue>(*this);
    }
    void onStateEnter(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        a.setBool(boolName, value);
    }
    void onStateExit(engine::Animator& a, const engine::AnimatorStateInfo&, int) override {
        if (onExitReverse) a.setBool(boolName, !value);
    }
};

}  // namespace game
