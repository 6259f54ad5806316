/*
 * Fires an NPC's gun in bursts and deals out the damage. A call to Fire from outside opens a burst
 * with its first shot; update then calls Fire each frame until the count is reached or the target
 * is no longer valid. FireOneShot turns the AI's last seen target position into a ray and hands
 * the first foreign hit to damageHit, which picks the damage component by layer. shootStartTime
 * times both the gap between shots and the muzzle flash in lateUpdate.
 */
#include "combat/NPCAttack.h"

#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CameraControl.h"
#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/FPSRigidBodyWalker.h"
#include "combat/LeanColliderDamage.h"
#include "combat/LocationDamage.h"
#include "combat/MineExplosion.h"
#include "combat/WeaponEffects.h"
#include "enemies/AIR.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/math/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"

namespace game {

void NPCAttack::onEnable() {
    myTransform = &gameObject();
    if (!AIComponent) AIComponent = getComponent<AIR>();
    if (!aSource) aSource = getComponent<engine::AudioSource>();
    const engine::Camera* cam = engine::Camera::main(engine());
    if (const auto* cc = cam ? cam->gameObject().getComponent<CameraControl>() : nullptr)
        playerObj = cc->playerObj;
    if (engine::GameObject* p = playerObj.get()) {
        FPSWalker = p->getComponent<FPSRigidBodyWalker>();
        if (const FPSPlayer* fp = p->getComponent<FPSPlayer>())
            WeaponEffectsComponent = fp->WeaponEffectsComponent;
    }
    if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::Instance.get();
    // Two intervals in the past, -0.194 s at the default rate, so even at time 0 the first shot
    // need not wait.
    shootStartTime = -2 * fireRate;
}

bool NPCAttack::targetValid() const {
    const AIR* ai = AIComponent.get();
    if (!ai || !ai->target) return false;
    // The player stays valid as long as it is the target; another NPC only while its AI is
    // enabled, so disabling that AI ends the burst.
    return ai->isPlayerTarget(ai->target.get()) ||
           (ai->TargetAIComponent && ai->TargetAIComponent->enabled());
}

void NPCAttack::update() {
    const float now = time().time();
    // Cleared before Fire is called: Fire would only clear the flag and return, costing a frame
    // before the next shot.
    if (now - shootStartTime > fireRate) shooting = false;
    if (doneShooting) return;
    if (shotsFired < burstShots + randShotsAmt && targetValid()) {
        Fire();
        // Drawn once a burst, after the first follow-up call to Fire. The upper bound is excluded:
        // randomShots 3 adds 0, 1 or 2 shots, while 0 counts as 1 and adds none.
        if (!randBurstState) {
            randShotsAmt = random().range(0, std::max(randomShots, 1));
            randBurstState = true;
        }
        return;
    }
    // The burst is over: its count is fired or its target is gone.
    shotsFired = 0;
    doneShooting = true;
    randBurstState = false;
}

void NPCAttack::Fire() {
    // A reload holds fire but leaves doneShooting alone, so an open burst goes on afterwards.
    if (reloading) {
        shooting = false;
        return;
    }
    const float now = time().time();
    if (shooting) {
        if (now - shootStartTime > fireRate) shooting = false;
        return;
    }
    FireOneShot();
    // onEnable resets this time, so it is written after FireOneShot, which may enable the
    // component.
    shootStartTime = now;
    shooting = true;
    doneShooting = false;
}

void NPCAttack::FireOneShot() {
    AIR* ai = AIComponent.get();
    auto* world = engine().system<engine::PhysicsWorld>();
    if (!ai || !world) return;
    const engine::Vec3 pos = transform().position();
    engine::Vec3 aim = ai->lastVisibleTargetPosition;
    // Beyond 2.5 m each axis is off by up to inaccuracy, and a player neither crouched nor prone
    // is aimed at targetEyeHeight higher. Nearer, both steps are skipped.
    if ((aim - pos).length() > kAimErrorFrom) {
        aim += {random().range(-inaccuracy, inaccuracy), random().range(-inaccuracy, inaccuracy),
                random().range(-inaccuracy, inaccuracy)};
        const FPSRigidBodyWalker* w = FPSWalker.get();
        if (ai->target.get() == ai->playerTransform.get() && playerObj && w && !w->crouched &&
            !w->prone)
            aim += playerObj->transform().up() * ai->targetEyeHeight;
    }
    targetPos = aim;
    rayOrigin = pos + engine::Vec3::up() * ai->eyeHeight;
    targetDir = (aim - rayOrigin).normalized();
    if (muzzleFlash && WeaponEffectsComponent) {
        const engine::Vec3 muzzle =
            muzzleFlashTransform ? muzzleFlashTransform->transform().position() : rayOrigin;
        WeaponEffectsComponent->BulletTracers(targetDir, muzzle, kTracerDist, 0, false);
    }
    hitObject = false;
    // The ray ends at the aim point, so nothing behind it is hit. An aim exactly at the shooter's
    // eye gives no direction: no ray is cast, yet the shot counts.
    if (targetDir.sqrLength() > 0) {
        hits = world->raycastAll(rayOrigin, targetDir, (aim - rayOrigin).length(), ai->searchMask);
        for (const engine::RaycastHit& h : hits) {
            if (!h.gameObject || h.gameObject == &gameObject() ||
                h.gameObject->isChildOf(gameObject()))
                continue;
            hitObject = true;
            damageHit(h);
            break;
        }
    }
    if (engine::AudioSource* a = aSource.get(); a && firesnd) {
        a->clip = firesnd;
        a->pitch = random().range(fireFxRandPitch, 1.0f);
        // The source's volume scales the one-shot, so dividing by it keeps the loudness at 0.8:
        // volume 0.5 gives a scale of 1.6.
        if (a->volume > 0) a->playOneShot(firesnd, kShotVolume / a->volume);
    }
    ++shotsFired;
    mFlashState = true;
    // update must run to fire the rest of the burst.
    setEnabled(true);
}

void NPCAttack::damageHit(const engine::RaycastHit& hit) {
    if (hit.rigidbody)
        hit.rigidbody->addForceAtPosition(targetDir * force / (time().fixedDeltaTime() * 100),
                                          hit.point);
    const bool onPlayer = hit.layer == layer::kPlayer || hit.layer == layer::kLean;
    if (!onPlayer && WeaponEffectsComponent)
        WeaponEffectsComponent->ImpactEffects(hit.collider, hit.point, true, isMeleeAttack,
                                              hit.normal);
    damageAmt = random().range(damage, 2 * damage);
    engine::GameObject& obj = *hit.gameObject;
    if (onPlayer) {
        if (FPSPlayer* p = obj.getComponentInParent<FPSPlayer>())
            p->ApplyDamage(damageAmt, &transform(), isMeleeAttack);
        if (LeanColliderDamage* l = obj.getComponent<LeanColliderDamage>())
            l->ApplyDamage(damageAmt);
    } else if (hit.layer == layer::kNpc) {
        const engine::Vec3 from = transform().position();
        if (CharacterDamage* cd = obj.getComponent<CharacterDamage>())
            cd->ApplyDamage(damageAmt, {}, from, &transform(), false, false, nullptr, 0);
        if (LocationDamage* ld = obj.getComponent<LocationDamage>())
            ld->ApplyDamage(damageAmt, {}, from, &transform(), false, false);
    } else if (hit.layer == 0) {
        if (AppleFall* a = obj.getComponent<AppleFall>()) a->ApplyDamage(damageAmt);
        // At most one of these three takes the damage, in this order; AppleFall is checked on its
        // own.
        if (BreakableObject* b = obj.getComponent<BreakableObject>())
            b->ApplyDamage(damageAmt);
        else if (ExplosiveObject* e = obj.getComponent<ExplosiveObject>())
            e->ApplyDamage(damageAmt);
        else if (MineExplosion* m = obj.getComponent<MineExplosion>())
            m->ApplyDamage(damageAmt);
    }
}

void NPCAttack::lateUpdate() {
    engine::Renderable* flash = muzzleFlash.get();
    if (!flash) return;
    // At the default rate the flash lasts 0.33 x 0.097, about 0.032 s. A shot arms mFlashState,
    // which lets the flash be switched on once for it.
    const bool showing = time().time() - shootStartTime < kFlashShare * fireRate;
    if (showing && mFlashState) {
        flash->setEnabled(true);
        mFlashState = false;
    } else if (!showing && !mFlashState) {
        flash->setEnabled(false);
    }
}

}  // namespace game
