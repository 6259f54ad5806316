#include "enemies/CharacterStats.h"

#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"

namespace game {

engine::ClassWide<int> CharacterStats::randomAnim{0};

void CharacterStats::reflect(engine::Reflector<CharacterStats>& r) {
    using C = CharacterStats;
    r.field("health", &C::health).field("dead", &C::dead).field("team", &C::team);
}

void CharacterStats::Init() {
    health = kFullHealth;
    controllerCollider = gameObject().getComponent<engine::Collider>();
    enAI = gameObject().getComponent<EnemyAI>();
}

void CharacterStats::Tick() {
    if (selectCube) selectCube->setActive(selected);
    if (run) crouch = false;
    if (alertDebugCube) {
        const float s = kAlertCubeScale * float(alertLevel);
        alertDebugCube->transform().setLocalScale({s, s, s});
    }
    if (!dead && !immortal && health <= 0) {
        health = 0;
        dead = true;
        if (EnemyAI* ai = enAI.get()) ai->aiStates = EnemyAI::AIstates::dead;
        KillCharacter();
    }
}

void CharacterStats::KillCharacter() {
    engine::Animator* animator = getComponent<engine::Animator>();
    if (animator) {
        animator->setEnabled(true);
        animator->speed = 1;
    }
    // The receivers live in a folder above this one, so they are found by class name.
    for (const auto& part : GameObjectsWhichScriptsYouWantToDeactive)
        if (part)
            if (engine::Component* receiver = part->getComponent(soldier::kHitBodyClass))
                engine().destroy(*receiver);

    const int anim = randomAnim;
    if (!NoDeadSound && animator) {
        if (HeadShoot) {
            animator->play(soldier::kHeadShotDeath);
        } else if (crouch) {
            animator->setBool(soldier::kDead, true);
        } else {
            animator->setInteger(soldier::kDeadAnim, anim + 1);
        }
    }
    randomAnim = (anim + 1) % kDeathAnimations;

    // The soldier's behaviours stop; the stats stay on for the dead state.
    if (EnemyAI* ai = getComponent<EnemyAI>()) ai->setEnabled(false);
    if (AttackBehavior* attack = getComponent<AttackBehavior>()) attack->setEnabled(false);
    if (AlliesBehavior* allies = getComponent<AlliesBehavior>()) allies->setEnabled(false);
    setEnabled(true);
    if (controllerCollider) controllerCollider->setEnabled(false);
    if (engine::NavMeshAgent* agent = getComponent<engine::NavMeshAgent>())
        agent->setEnabled(false);
    engine().destroy(gameObject(), kRemoveDelay);
}

}  // namespace game
