/*
 * Carries a soldier from start-up to death. Init finds the body's parts and starts them; Tick then
 * advances them, applies the posture rules and turns health at or below zero into death.
 * KillCharacter plays the death, switches the behaviours off and schedules the object's removal.
 * Move orders go to the unit control part, while changes of AI state go to the EnemyAI and are
 * skipped when there is none.
 */
#include "enemies/CharacterStats.h"

#include <cmath>
#include <string>

#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/POI_Deadbody.h"
#include "enemies/PlayerSide.h"
#include "enemies/SoldierBody.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

// Class-wide, so soldiers dying one after another take different deaths; it holds 0 to 2.
engine::ClassWide<int> CharacterStats::randomAnim{0};

void CharacterStats::reflect(engine::Reflector<CharacterStats>& r) {
    using C = CharacterStats;
    // CallFunctionWithString looks names up among the registered methods, so a routine missing
    // from this list is refused there. ChangeToAlert, which takes a point, is not in it.
    r.method(method::kSearching, &C::Searching)
        .method(method::kChangeToNormal, &C::ChangeToNormal)
        .method(method::kChangeStance, &C::ChangeStance)
        .method(method::kAlertPhase, &C::AlertPhase)
        .method(method::kChangeRunState, &C::ChangeRunState)
        .field("health", &C::health)
        .field("dead", &C::dead)
        .field("team", &C::team)
        .field("alert", &C::alert)
        .field("alertLevel", &C::alertLevel)
        .field("run", &C::run)
        .field("crouch", &C::crouch)
        .field("aim", &C::aim)
        .field("shooting", &C::shooting)
        .field("hasCover", &C::hasCover)
        .field("reloading", &C::reloading)
        .field("lookPosition", &C::lookPosition);
}

void CharacterStats::Init() {
    health = kFullHealth;  // the kill rows count on a full 100 whatever the scene set
    engine::GameObject& self = gameObject();
    // All the parts are looked up before the first is started, so a part's start-up can already
    // find the others through these references.
    controllerCollider = getComponent<engine::Collider>();
    plControl = SoldierBody::on(self, SoldierBody::kUnitControl);
    ikHandler = SoldierBody::on(self, SoldierBody::kIKHandler);
    weaponManager = SoldierBody::below(self, SoldierBody::kWeaponManager);
    enAI = getComponent<EnemyAI>();
    SoldierBody::init(weaponManager.get());
    SoldierBody::init(plControl.get());
    SoldierBody::init(ikHandler.get());
}

void CharacterStats::Tick() {
    SoldierBody::tick(plControl.get(), plControlTick_);
    SoldierBody::tick(ikHandler.get(), ikHandlerTick_);
    if (selectCube) selectCube->setActive(selected);
    // Running wins over crouching. This comes after the parts' ticks, so a part that reads the
    // flags sees the result on the next tick.
    if (run) crouch = false;
    if (alertDebugCube) {
        // Level 2 gives a scale of 0.1, and level 0 shrinks the cube to nothing.
        const float s = kAlertCubeScale * float(alertLevel);
        alertDebugCube->transform().setLocalScale({s, s, s});
    }
    // Setting `dead` here lets this branch run only once while it stays set. An immortal soldier
    // may sit at zero health and dies on the first tick after the flag is cleared.
    if (!dead && !immortal && health <= 0) {
        health = 0;
        dead = true;
        if (EnemyAI* ai = enAI.get()) ai->aiStates = EnemyAI::AIstates::dead;
        KillCharacter();
    }
}

void CharacterStats::KillCharacter() {
    // The body-shot row runs the kill steps twice; one death is all a soldier has.
    if (killed_) return;
    // Set before any step runs. Health and `dead` are not touched in this method; Tick sets them
    // before it calls.
    killed_ = true;

    engine::Animator* animator = getComponent<engine::Animator>();
    if (animator) {
        // The animator may have been off or slowed, and the death has to play at normal speed.
        animator->setEnabled(true);
        animator->speed = 1;
    }
    // The receivers live in a folder above this one, so they are found by class name.
    for (const auto& part : GameObjectsWhichScriptsYouWantToDeactive)
        if (part)
            if (engine::Component* receiver = part->getComponent(soldier::kHitBodyClass))
                engine().destroy(*receiver);

    // Read once, so that animation, sound and the advance below agree. With 2, a standing soldier
    // gets animation value 3 and the third sound, and the next death starts again at 0.
    const int anim = randomAnim;
    // NoDeadSound leaves out the death animation as well as the sound.
    if (!NoDeadSound) {
        const char* sound = method::kDie1Effect;
        // A head shot takes precedence over crouching; both keep the first sound, and only a
        // standing death uses the rotation.
        if (HeadShoot) {
            if (animator) animator->play(soldier::kHeadShotDeath);
        } else if (crouch) {
            if (animator) animator->setBool(soldier::kDead, true);
        } else {
            if (animator) animator->setInteger(soldier::kDeadAnim, anim + 1);
            static constexpr const char* kDeathSounds[kDeathAnimations] = {
                method::kDie1Effect, method::kDie2Effect, method::kDie3Effect};
            sound = kDeathSounds[anim % kDeathAnimations];
        }
        PlayerSide::sound(engine(), sound);
    }
    if (const EnemyAI* ai = enAI.get(); ai && !ai->OnlyOnce)
        PlayerSide::sound(engine(), method::kCancelDifferentEnemySound);
    randomAnim = (anim + 1) % kDeathAnimations;  // every death advances the rotation

    // The soldier's behaviours stop; the stats stay on for the dead state, the animator and
    // the voices for the death.
    for (const auto& c : gameObject().components()) {
        engine::Component* comp = c.get();
        if (comp == this || dynamic_cast<engine::Animator*>(comp) ||
            dynamic_cast<engine::AudioSource*>(comp) || dynamic_cast<engine::Rigidbody*>(comp) ||
            dynamic_cast<engine::Collider*>(comp))
            continue;
        comp->setEnabled(false);
    }
    // The loop above spares colliders, so this one has to be switched off by itself.
    if (controllerCollider) controllerCollider->setEnabled(false);
    if (auto* agent = getComponent<engine::NavMeshAgent>()) agent->setEnabled(false);
    // This must follow the loop, which would switch the component off again if it sat on this same
    // object.
    if (POI_Deadbody* poi = enableOnDeath.get()) poi->setEnabled(true);
    engine().destroy(gameObject(), kRemoveDelay);
}

void CharacterStats::StopMoving() {
    SoldierBody::stop(plControl.get(), unitFields_);
}

void CharacterStats::MoveToPosition(const engine::Vec3& position) {
    if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
        // Logged once per soldier, since a bad point could come in on every pass; the move is
        // refused each time.
        if (!nanLogged_)
            log().warning("CharacterStats on {0}: a move point that is not a number; no move",
                          gameObject().name());
        nanLogged_ = true;
        return;
    }
    SoldierBody::moveTo(plControl.get(), position, unitFields_);
}

void CharacterStats::CallFunctionWithString(std::string_view functionIdentifier, float delay) {
    // Checked at the call, so a wrong name is reported now and not after the delay.
    if (!classInfo().findMethod(functionIdentifier)) {
        log().warning("CharacterStats on {0}: no routine named \"{1}\"", gameObject().name(),
                      std::string(functionIdentifier));
        return;
    }
    invoke(functionIdentifier, delay);
}

void CharacterStats::Searching() {
    if (auto* animator = getComponent<engine::Animator>()) animator->play(soldier::kSearching);
}

void CharacterStats::ChangeToNormal() {
    if (EnemyAI* ai = enAI.get()) ai->ChangeAIBehaviour(method::kAIStateNormal, 0);
    alert = crouch = run = false;
}

void CharacterStats::ChangeToAlert(const engine::Vec3& poi) {
    alert = true;
    // The old move is stopped first; done after GoOnAlert, this could cancel a move ordered there.
    StopMoving();
    if (EnemyAI* ai = enAI.get()) ai->GoOnAlert(poi);
}

}  // namespace game
