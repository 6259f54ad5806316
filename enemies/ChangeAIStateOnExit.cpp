/*
 * Passes the named entry to the EnemyAI on the animator's own object; where there is none, leaving
 * the state has no effect.
 */
#include "enemies/ChangeAIStateOnExit.h"

#include "enemies/EnemyAI.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game {

void ChangeAIStateOnExit::onStateExit(engine::Animator& animator,
                                      const engine::AnimatorStateInfo& /*info*/, int /*layer*/) {
    if (EnemyAI* ai = animator.gameObject().getComponent<EnemyAI>())
        ai->ChangeAIBehaviour(AIName, kDelay);
}

}  // namespace game
