// Code that content attaches to an animator state: hooks when the state is entered, on each
// tick while it plays, and when it has been left. Controllers hold prototypes; every animator
// that plays the controller owns its own copies (clone), so they may keep per-animator state.
#pragma once

#include <memory>

#include "engine/anim/AnimatorStateInfo.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
public:
    virtual ~StateMachineBehaviour() = default;
    /// A fresh copy for one animator: `return std::make_unique<MyHook>(*this);`
    virtual std::unique_ptr<StateMachineBehaviour> clone() const = 0;

    // Called at the end of the animator's tick, after its pose, in the order the events
    // happened. Enter comes when a transition into the state begins (or a play lands on it),
    // exit once the state has been left completely.
    virtual void onStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
    virtual void onStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

}  // namespace engine
