/*
 * Takes a character's hit points down, turns its AI on the attacker and runs its death.
 * ApplyDamage stores the attack's position, direction and kind, because the pushes read them
 * later. At no hit points the rigidbodies found in onEnable choose the way: with one or none, Die
 * puts the corpse template, if set, in the character's place; with more, RagDollDie shuts the AI
 * down and raises ragdollActive, and update frees the bodies for RagdollForce to push.
 */
#include "combat/CharacterDamage.h"

#include <algorithm>
#include <cmath>

#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/NPCAttack.h"
#include "combat/PlayAudioAtPos.h"
#include "combat/PlayerWeapons.h"
#include "combat/RemoveBody.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponPickup.h"
#include "enemies/AIR.h"
#include "enemies/NPCRegistry.h"
#include "enemies/NPCSpawner.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderable.h"

namespace game {

namespace {

constexpr float kMinDirection = 1e-5f;  ///< shorter attack directions push nothing

/// Collisions between every collider under `a` and `b` end.
void ignoreAll(engine::PhysicsWorld& world, engine::GameObject& a, engine::Collider& b) {
    for (engine::Collider* c : a.getComponentsInChildren<engine::Collider>(true))
        world.ignoreCollision(*c, b);
}

}  // namespace

void CharacterDamage::onEnable() {
    // The hit points at each switch-on become the baseline that react measures against.
    initialHitPoints = hitPoints;
    myTransform = &gameObject();
    if (!AIComponent) AIComponent = getComponent<AIR>();
    if (!RemoveBodyComponent) RemoveBodyComponent = getComponent<RemoveBody>();
    bodies.clear();
    for (engine::Rigidbody* b : gameObject().getComponentsInChildren<engine::Rigidbody>(true))
        bodies.emplace_back(b);
}

void CharacterDamage::react(bool isPlayer, bool isExplosion, engine::Transform* attacker) {
    AIR* ai = AIComponent.get();
    // ApplyDamage calls this before it subtracts, so the hit that first crosses the mark does not
    // provoke; the next one can. While damaged is set, further hits leave the target alone.
    if (!ai || ai->damaged || ai->huntPlayer || !attacker || isExplosion ||
        hitPoints >= kReactBelow * initialHitPoints)
        return;
    if (isPlayer) {
        if (ai->ignoreFriendlyFire || !ai->playerTransform) return;
        ai->target = ai->playerTransform;
        ai->targetEyeHeight = ai->playerCapsuleHeight() * AIR::kEyeShare;
        ai->playerAttacked = true;
        // The AI of an earlier fight must not stay paired with the player as target.
        ai->TargetAIComponent = nullptr;
        ai->damaged = true;
        return;
    }
    AIR* other = attacker->gameObject().getComponent<AIR>();
    if (!other || other->factionNum == ai->factionNum) return;
    ai->target = &attacker->gameObject();
    ai->TargetAIComponent = other;
    ai->targetEyeHeight = other->eyeHeight;
    ai->damaged = true;
}

void CharacterDamage::playerBulletTime(float duration) {
    // The routine runs on the player, so it does not hang on this character, which may be
    // destroyed in the same call.
    if (FPSPlayer* p = FPSPlayer::Instance.get()) p->startRoutine(p->ActivateBulletTime(duration));
}

void CharacterDamage::ApplyDamage(float damage, const engine::Vec3& attackDir,
                                  const engine::Vec3& attackerPos, engine::Transform* attacker,
                                  bool isPlayer, bool isExplosion, engine::Rigidbody* hitBody,
                                  float bodyForce) {
    // Comparisons with NaN are false, so hit points of NaN would pass both checks below and run
    // the death again at each hit. Infinite damage is dropped too.
    if (!std::isfinite(damage)) {
        if (!nanLogged_)
            log().warning("CharacterDamage '{0}': damage is not a number", gameObject().name());
        nanLogged_ = true;
        return;
    }
    // Later hits on a dead character end here, so the death does not run twice.
    if (hitPoints <= 0) return;
    react(isPlayer, isExplosion, attacker);
    AIR* ai = AIComponent.get();
    const WeaponBehavior* weapon = ai ? ai->currentWeapon() : nullptr;
    // A hit that kills by its plain damage is settled first, so the backstab factor and its slow
    // motion apply only to hits that would otherwise leave the character alive.
    if (hitPoints - damage <= 0) {
        hitPoints = 0;
    } else if (isPlayer && !isExplosion && ai && ai->playerIsBehind && weapon &&
               (weapon->meleeSwingDelay > 0 || weapon->meleeActive)) {
        hitPoints = std::max(0.0f, hitPoints - kBackstabFactor * damage);
        if (sloMoBackstab) playerBulletTime(sloMoBackstabTime);
    } else {
        hitPoints -= damage;
    }
    attackerPos2 = attackerPos;
    attackDir2 = attackDir;
    explosionCheck = isExplosion;
    if (ai) ai->attackedTime = time().time();
    if (hitPoints > 0) return;
    onDie.invoke(log());
    if (ai && ai->vocalFx) ai->vocalFx->stop();
    if (isPlayer && random().value() <= sloMoDeathChance) playerBulletTime(sloMoDeathTime);
    if (bodies.size() <= 1)
        Die();
    else if (!ragdollActive)
        RagDollDie(hitBody, bodyForce);
}

// Shared by both deaths and called first, while AIR and its registry links are still there.
void CharacterDamage::leaveLists() {
    if (dieSound) PlayAudioAtPos::PlayClipAt(dieSound, transform().position(), 1, 1, 1, 1, 500);
    AIR* ai = AIComponent.get();
    if (!ai) return;
    if (NPCRegistry* reg = ai->NPCRegistryComponent.get()) reg->UnregisterNPC(ai);
    if (NPCSpawner* sp = ai->NPCSpawnerComponent.get(); sp && ai->spawned)
        sp->UnregisterSpawnedNPC(ai);
}

void CharacterDamage::Die() {
    leaveLists();
    AIR* ai = AIComponent.get();
    if (ai) {
        if (engine::NavMeshAgent* a = ai->agent.get(); a && a->isActiveAndEnabled())
            a->isStopped = true;
        ai->stopAllRoutines();
    }
    engine::GameObject* tmpl = deadReplacement.get();
    if (!tmpl) return;
    // Destroying the character below takes its children with it, so what is stuck in it has to be
    // released first.
    freeStuckObjects(gameObject());
    engine::GameObject& corpse =
        engine().instantiate(*tmpl, transform().position(), transform().rotation());
    dead = &corpse;
    RemoveBodyComponent = corpse.getComponent<RemoveBody>();
    CopyTransformsRecurse(transform(), corpse.transform());
    auto* world = engine().system<engine::PhysicsWorld>();
    if (world && ai && ai->FPSWalker && ai->FPSWalker->capsule)
        ignoreAll(*world, corpse, *ai->FPSWalker->capsule);
    pushCorpse(corpse);
    if (RemoveBody* rb = RemoveBodyComponent.get()) {
        rb->bodyStayTime = bodyStayTime;
        rb->setEnabled(removeBody);
    }
    // With notParent set the character's parent, if it has one, is destroyed, and this object goes
    // with it as its child.
    engine::GameObject& gone =
        notParent && gameObject().parent() ? *gameObject().parent() : gameObject();
    engine().destroy(gone);
}

// A directed shot whose cast finds a body pushes that one and stops there. Otherwise the loop
// runs: a blast pushes each body with its own random strength, another attack only a body named
// kChest.
void CharacterDamage::pushCorpse(engine::GameObject& corpse) {
    const engine::Vec3 npcPos = transform().position();
    auto* world = engine().system<engine::PhysicsWorld>();
    // Shots of NPCs and blasts come with no direction: there is nothing to cast along.
    if (world && attackDir2.length() > kMinDirection) {
        auto hit = world->sphereCast(attackerPos2, kCastRadius, attackDir2.normalized(),
                                     kCastLength, raymask);
        if (hit && hit->rigidbody && attackDir2.x != 0) {
            hit->rigidbody->addForce(attackDir2 * kCorpsePush, engine::ForceMode::Impulse);
            return;
        }
    }
    for (engine::Rigidbody* b : corpse.getComponentsInChildren<engine::Rigidbody>(true)) {
        if (explosionCheck) {
            // Lowering the blast's centre tilts the push upward. The direction is zero when the
            // two points coincide, and then nothing is pushed.
            const engine::Vec3 dir =
                (npcPos - (attackerPos2 - engine::Vec3::up() * kBlastBelow)).normalized();
            if (dir.sqrLength() > 0)
                b->addForce(dir * random().range(4.5f, 7.5f), engine::ForceMode::Impulse);
        } else if (b->gameObject().name() == kChest) {
            const engine::Vec3 dir = (npcPos - attackerPos2).normalized();
            if (dir.sqrLength() > 0) b->addForce(dir * kCorpsePush, engine::ForceMode::Impulse);
        }
    }
}

// Parents are placed before their children, since moving a parent carries the children along and
// would spoil poses already set. Children are paired by name with the first match; one without a
// partner keeps its own local pose, and scale is not copied.
void CharacterDamage::CopyTransformsRecurse(const engine::Transform& from, engine::Transform& to) {
    to.setPosition(from.position());
    to.setRotation(from.rotation());
    const engine::GameObject& src = from.gameObject();
    engine::GameObject& dst = to.gameObject();
    for (size_t i = 0; i < src.childCount(); ++i) {
        const engine::GameObject* c = src.child(i);
        for (size_t j = 0; j < dst.childCount(); ++j)
            if (dst.child(j)->name() == c->name()) {
                CopyTransformsRecurse(c->transform(), dst.child(j)->transform());
                break;
            }
    }
}

void CharacterDamage::RagDollDie(engine::Rigidbody* hitBody, float /*bodyForce*/) {
    leaveLists();
    AIR* ai = AIComponent.get();
    if (ai && ai->AnimatorComponent) ai->AnimatorComponent->setEnabled(false);
    // update reads this flag and makes the bodies dynamic; RagdollForce waits kForceDelay before
    // it pushes, as a force does not move a kinematic body.
    ragdollActive = true;
    if (NPCAttack* gun = getComponent<NPCAttack>()) {
        if (gun->muzzleFlash) gun->muzzleFlash->setEnabled(false);
        gun->setEnabled(false);
    }
    if (ai) {
        ai->stopAllRoutines();
        if (ai->agent) ai->agent->setEnabled(false);
        ai->setEnabled(false);
    }
    // Started on this component, since AIR has just been disabled and its routines stopped.
    startRoutine(RagdollForce(hitBody));
    if (RemoveBody* rb = RemoveBodyComponent.get()) {
        rb->bodyStayTime = bodyStayTime;
        rb->setEnabled(removeBody);
    }
}

// The body is held as a reference, so one destroyed during the wait reads as null and is skipped.
engine::Routine CharacterDamage::RagdollForce(engine::Ref<engine::Rigidbody> hitBody) {
    co_await engine::WaitSeconds{kForceDelay};
    if (explosionCheck) {
        const engine::Vec3 dir =
            (transform().position() - (attackerPos2 - engine::Vec3::up() * kBlastBelow))
                .normalized();
        if (dir.sqrLength() == 0) co_return;
        for (const auto& b : bodies)
            if (b) b->addForce(dir * random().range(2.5f, 4.5f), engine::ForceMode::Impulse);
    } else if (engine::Rigidbody* b = hitBody.get(); b && attackDir2.length() > kMinDirection) {
        b->addForce(attackDir2 * attackForce, engine::ForceMode::Impulse);
    }
}

// ragdollActive is the wanted state, and ragdollState tells that the character is ready to
// collapse. Both branches flip ragdollState, so each runs once per change: dying leads to
// setUpRagdoll, and clearing ragdollActive later leads to resetRagdoll in the next update.
void CharacterDamage::update() {
    if (bodies.size() < 2) return;
    if (ragdollActive && ragdollState)
        setUpRagdoll();
    else if (!ragdollActive && !ragdollState)
        resetRagdoll();
}

void CharacterDamage::setUpRagdoll() {
    AIR* ai = AIComponent.get();
    if (ai && ai->AnimatorComponent) ai->AnimatorComponent->setEnabled(false);
    auto* world = engine().system<engine::PhysicsWorld>();
    if (world && ai && ai->FPSWalker && ai->FPSWalker->capsule)
        for (const auto& c : ai->colliders)
            if (c && c->isActiveAndEnabled()) world->ignoreCollision(*c, *ai->FPSWalker->capsule);
    for (const auto& b : bodies)
        if (b) b->setIsKinematic(false);
    if (engine::GameObject* gun = gunObj.get()) {
        gun->setActive(false);
        if (engine::GameObject* item = gunItem.get()) {
            engine::GameObject& drop = engine().instantiate(*item, gun->transform().position(),
                                                            gun->transform().rotation());
            gunInst = &drop;
            // The drop starts where the gun was, and without this the character's own colliders
            // could throw it off.
            if (world && ai)
                for (engine::Collider* pc : drop.getComponentsInChildren<engine::Collider>(true))
                    for (const auto& c : ai->colliders)
                        if (c) world->ignoreCollision(*pc, *c);
            // Multiplying on the right turns the drop about its own axes, not the world's.
            drop.transform().setRotation(drop.transform().rotation() *
                                         engine::Quat::euler(gunItemRotation));
            drop.transform().setPosition(drop.transform().position() +
                                         transform().forward() * kGunLead);
            // A gunStayTime of 0 or less starts no removal timer. The routine runs on the drop's
            // own component, so it does not depend on this character.
            if (gunStayTime > 0)
                if (auto* wp = drop.getComponent<WeaponPickup>())
                    wp->startRoutine(wp->DestroyWeapon(gunStayTime));
        }
    }
    ragdollState = false;
}

void CharacterDamage::resetRagdoll() {
    for (const auto& b : bodies)
        if (b) b->setIsKinematic(true);
    if (AIR* ai = AIComponent.get(); ai && ai->AnimatorComponent)
        ai->AnimatorComponent->setEnabled(true);
    if (engine::GameObject* gun = gunObj.get()) gun->setActive(true);
    // Null when nothing was dropped or the drop is already gone.
    if (engine::GameObject* drop = gunInst.get()) engine().destroy(*drop);
    ragdollState = true;
}

}  // namespace game
