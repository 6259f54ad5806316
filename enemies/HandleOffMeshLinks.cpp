/*
 * Looks up the agent and the animator on its own object at start, then sets the on-air flag on
 * each update that finds the agent on a link; with either one absent it does nothing.
 */
#include "enemies/HandleOffMeshLinks.h"

#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

void HandleOffMeshLinks::start() {
    agent = getComponent<engine::NavMeshAgent>();
    anim = getComponent<engine::Animator>();
}

void HandleOffMeshLinks::update() {
    engine::NavMeshAgent* a = agent.get();
    engine::Animator* animator = anim.get();
    if (a && animator && a->isOnOffMeshLink()) animator->setBool(soldier::kOnAir, true);
}

}  // namespace game
