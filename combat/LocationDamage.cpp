/*
 * Takes a hit on one body part and passes it to the CharacterDamage of the AIR that owns the part,
 * scaled by the part's multiplier if the player dealt it. A close killing hit by the player can
 * also set off a head-shot sound and slow motion. On contact, parts of an active character stop
 * colliding with those of a disabled one.
 */
#include "combat/LocationDamage.h"

#include "combat/CharacterDamage.h"
#include "combat/FPSPlayer.h"
#include "combat/PlayAudioAtPos.h"
#include "enemies/AIR.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void LocationDamage::onEnable() {
    headShotState = false;
    myTransform = &gameObject();
    if (!thisRigidBody) thisRigidBody = getComponent<engine::Rigidbody>();
}

void LocationDamage::ApplyDamage(float damage, const engine::Vec3& attackDir,
                                 const engine::Vec3& attackerPos, engine::Transform* attacker,
                                 bool isPlayer, bool isExplosion) {
    // The total counts raw damage, before the multiplier, even when no character receives it.
    damageTaken += damage;
    AIR* ai = AIComponent.get();
    CharacterDamage* cd = ai ? ai->CharacterDamageComponent.get() : nullptr;
    if (!cd && ai) cd = ai->getComponent<CharacterDamage>();
    if (!cd) {
        log().info(kNoAIMessage);
        return;
    }
    if (!isPlayer) {
        cd->ApplyDamage(damage, attackDir, attackerPos, attacker, false, isExplosion,
                        thisRigidBody.get(), damageForce);
        return;
    }
    cd->ApplyDamage(damage * damageMultiplier, attackDir, attackerPos, attacker, true, isExplosion,
                    thisRigidBody.get(), damageForce);
    // Health is read after the damage call, so the killing hit itself counts. The flag then keeps
    // further hits quiet until the part is enabled again.
    if (headShot && !headShotState && cd->hitPoints <= 0 && !isExplosion &&
        (attackerPos - transform().position()).length() < kHeadShotRange) {
        PlayAudioAtPos::PlayClipAt(headShot, transform().position(), 0.6f, 0, 1, 1, 500);
        // A chance of 0.25 starts slow motion on about one such kill in four.
        if (random().value() <= sloMoKillChance)
            if (FPSPlayer* p = FPSPlayer::Instance.get())
                p->startRoutine(p->ActivateBulletTime(sloMoTime));
        headShotState = true;
    }
}

void LocationDamage::onCollisionEnter(const engine::Collision& c) {
    AIR* mine = AIComponent.get();
    if (!mine || !mine->enabled() || !c.collider) return;
    const auto* other = c.collider->gameObject().getComponent<LocationDamage>();
    // Goes on only if the other part's AIR exists and is disabled; two active characters still
    // collide.
    if (!other || !other->AIComponent || other->AIComponent->enabled()) return;
    auto* world = engine().system<engine::PhysicsWorld>();
    engine::Collider* own = getComponent<engine::Collider>();
    if (world && own) world->ignoreCollision(*own, *c.collider);
}

}  // namespace game
