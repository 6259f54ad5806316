// AIR's perception: hearing the player's shots, his lean point, and the sight ray.
#include <cmath>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "enemies/AIR.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace game {

// The lean point counts as the player, so the swaps made in leanTest do not change how the target
// is treated.
bool AIR::isPlayerTarget(const engine::GameObject* t) const {
    if (!t) return false;
    return t == playerTransform.get() || t == leanTransform();
}

engine::GameObject* AIR::leanTransform() const {
    const FPSRigidBodyWalker* w = FPSWalker.get();
    return w ? w->leanObj.get() : nullptr;
}

// The link to the player's weapons is looked up once and kept, but the weapon is fetched on each
// call because he may have switched.
WeaponBehavior* AIR::currentWeapon() {
    if (!PlayerWeaponsComponent && playerObj)
        if (const FPSPlayer* p = playerObj->getComponent<FPSPlayer>())
            PlayerWeaponsComponent = p->PlayerWeaponsComponent;
    if (PlayerWeapons* pw = PlayerWeaponsComponent.get())
        WeaponBehaviorComponent = pw->CurrentWeaponBehaviorComponent;
    return WeaponBehaviorComponent.get();
}

float AIR::playerCapsuleHeight() const {
    const FPSRigidBodyWalker* w = FPSWalker.get();
    return w && w->capsule ? w->capsule->height() : 0;
}

// Colliders on child objects count as the character itself; a null object belongs to nobody.
bool AIR::inHierarchy(const engine::GameObject* obj, const engine::GameObject& of) const {
    return obj && (obj == &of || obj->isChildOf(of));
}

// Refreshes target and targetVisible in a fixed order: drop a dead target, listen for the player,
// choose between his body and lean point, then cast the ray at whatever was chosen.
void AIR::CanSeeTarget() {
    const float now = time().time();
    // During the first second after spawning, earlier results stay untouched.
    if (now - spawnTime < kSpawnSettle) return;
    if (engine::GameObject* t = target.get()) {
        const AIR* ai = t->getComponent<AIR>();
        if ((ai && !ai->enabled()) || !t->activeInHierarchy()) {
            target = nullptr;
            TargetAIComponent = nullptr;
            targetVisible = heardTarget = false;
            return;
        }
    }
    // Faction 1 does not look for the player until playerAttacked is set.
    if ((factionNum != 1 || playerAttacked) && playerTransform && FPSWalker && FPSWalker->capsule) {
        const engine::Vec3 e = transform().position() + engine::Vec3::up() * eyeHeight;
        const engine::Vec3 p = playerTransform->transform().position() +
                               engine::Vec3::up() * playerCapsuleHeight() * kEyeShare;
        const float d = (e - p).length();
        if (huntPlayer) {
            target = playerTransform;
            targetEyeHeight = playerCapsuleHeight() * kEyeShare;
        } else if (!heardPlayer) {
            hearingTest(d);
            // A shot heard just now ends this call, so the sight ray waits for the next one.
            if (heardPlayer) return;
        }
        leanTest(d);
    }
    engine::GameObject* t = target.get();
    if (t && (isPlayerTarget(t) || targetAIEnabled()))
        sightTest();
    else
        targetVisible = false;
}

void AIR::hearingTest(float d) {
    // The rig keeps no time of dropping a held object, so that condition always holds.
    const WeaponBehavior* w = currentWeapon();
    const float now = time().time();
    engine::GameObject* t = target.get();
    engine::GameObject* lean = leanTransform();
    // An NPC already held as target is not given up for a noise the player makes.
    if (!w || d >= listenRange || (t && !isPlayerTarget(t))) return;
    // A shot fired at 10 s can be noticed until just before 12 s.
    if (now - w->shootStartTime >= kShotHeard || w->silentShots) return;
    // The lean object is itself the aim point, so it needs no height added; the player's position
    // is raised by a quarter of his capsule, 0.5 m for a height of 2.
    if (t && t == lean) {
        targetEyeHeight = 0;
        pursueTarget = true;
    } else {
        target = playerTransform;
        targetEyeHeight = playerCapsuleHeight() * kEyeShare;
    }
    TargetAIComponent = nullptr;
    timeout = now + kAlertMemory;
    heardPlayer = true;
}

// At 5 m with a lean of 0.5, an NPC that was hit within 6 s or heard the player aims at the lean
// point. It returns to the body once he is nearer than 2 m or leans less than 0.1. At exactly 2 m,
// with the lean above the minimum, the target stays as it is.
void AIR::leanTest(float d) {
    if (d >= attackRangeAmt || !FPSWalker) return;
    const float now = time().time();
    // The sign is dropped so that both lean directions count alike.
    const float lean = std::abs(FPSWalker->leanAmt);
    engine::GameObject* leanT = leanTransform();
    if (d > kLeanNear && lean > kLeanMin && target.get() == playerTransform.get() && leanT &&
        (now - attackedTime < kAlertMemory || heardPlayer)) {
        target = leanT;
        targetEyeHeight = 0;
    } else if ((d < kLeanNear || lean < kLeanMin) && leanT && target.get() == leanT) {
        target = playerTransform;
        targetEyeHeight = playerCapsuleHeight() * kEyeShare;
    }
}

void AIR::sightTest() {
    engine::GameObject* t = target.get();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!t || !world) return;
    const float now = time().time();
    const engine::Vec3 e = transform().position() + engine::Vec3::up() * eyeHeight;
    targetPos = t->transform().position() + engine::Vec3::up() * targetEyeHeight;
    targetDistance = (e - targetPos).length();
    targetDirection = (targetPos - e).normalized();
    playerIsBehind = false;
    if (targetDistance > attackRangeAmt) {
        sightBlocked = true;
        targetVisible = false;
        return;
    }
    // The ray ends at the target point, so objects beyond it are not reported.
    hits = world->raycastAll(e, targetDirection, targetDistance, searchMask);
    const bool sprinting = FPSWalker && FPSWalker->sprintActive;
    // An unalerted NPC misses the player behind its back. The dot of the two unit vectors is below
    // -0.45 at more than about 117 degrees from forward. Recent sight, a hit, a heard shot or his
    // sprinting lifts this, and the lean point is exempt.
    if (!huntPlayer && now > timeout && now - attackedTime > kAlertMemory &&
        t == playerTransform.get() && !heardPlayer && !sprinting &&
        engine::Vec3::dot(targetDirection, transform().forward()) < kBehindDot) {
        sightBlocked = true;
        playerIsBehind = true;
        targetVisible = false;
        return;
    }
    bool blocked = false;
    attackHit.reset();
    for (const engine::RaycastHit& h : hits) {
        const bool onTarget = inHierarchy(h.gameObject, *t);
        // The NPC's own colliders are passed over, as the ray starts at its own eyes.
        if (!onTarget && !inHierarchy(h.gameObject, gameObject())) blocked = true;
        // For an unprovoked faction 1 NPC the player's layers block sight, even when he is the
        // target.
        if (factionNum == 1 && !playerAttacked &&
            (h.layer == layer::kPlayer || h.layer == layer::kLean))
            blocked = true;
        if (onTarget) {
            // Hits listed after the target are not examined, so cover counts only if it comes
            // earlier in the list.
            attackHit = h;
            break;
        }
    }
    sightBlocked = blocked;
    // A ray that hit nothing also counts as a clear view.
    if (!blocked) {
        targetVisible = true;
        pursueTarget = t == leanTransform();
        return;
    }
    // Shoot sets attackTime two seconds ahead, so a hidden NPC that fired at 10 s is heard until
    // 12 s if nearer than listenRange. heardTarget then makes AttackTarget run towards it.
    if (TargetAIComponent && TargetAIComponent->attackTime > now && !huntPlayer &&
        targetDistance < listenRange) {
        timeout = now + kAlertMemory;
        heardTarget = true;
    }
    targetVisible = false;
}

}  // namespace game
