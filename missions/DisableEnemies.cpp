/*
 * Switches the Animator and NavMeshAgent of this object's direct children off and on. Apart from
 * that, awake schedules DeactiveFunc, which records the object as the class-wide Instance.
 */
#include "missions/DisableEnemies.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

engine::ClassWide<engine::Ref<DisableEnemies>> DisableEnemies::Instance;

void DisableEnemies::reflect(engine::Reflector<DisableEnemies>& r) {
    using D = DisableEnemies;
    r.method(kDeactiveFunc, &D::DeactiveFunc)
        .method("DisableEnemiesFunc", &D::DisableEnemiesFunc)
        .method("EnableEnemiesFunc", &D::EnableEnemiesFunc);
}

// Deactivates nothing, despite its name; an object that is inactive by the time of the call leaves
// Instance unchanged.
void DisableEnemies::DeactiveFunc() {
    if (gameObject().activeInHierarchy()) Instance = this;
}

void DisableEnemies::DisableEnemiesFunc() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* child = gameObject().child(i);
        auto* animator = child->getComponent<engine::Animator>();
        // The Animator marks a child as part of the group here: without one, its agent is left
        // alone too.
        if (!animator) continue;
        animator->setEnabled(false);
        if (auto* agent = child->getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    }
}

void DisableEnemies::EnableEnemiesFunc() {
    for (size_t i = 0; i < gameObject().childCount(); ++i) {
        engine::GameObject* child = gameObject().child(i);
        if (auto* animator = child->getComponent<engine::Animator>()) animator->setEnabled(true);
        if (auto* agent = child->getComponent<engine::NavMeshAgent>()) agent->setEnabled(true);
    }
}

}  // namespace game
