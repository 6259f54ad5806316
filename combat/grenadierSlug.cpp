/*
 * Launches a slug with a single push, then ends it by its first collision or by a timer, whichever
 * comes first. Enabling it resets the state and starts the timer, and the next fixed step pushes
 * it. A collision runs the shared blast, stores its results and leaves timed effects. Both endings
 * go through remove, which recycles or destroys the object.
 */
#include "combat/grenadierSlug.h"

#include "combat/YoltObjectPool.h"
#include "enemies/AIVehicle.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "shell/SoundEffectsHelper.h"

namespace game {

void grenadierSlug::reflect(engine::Reflector<grenadierSlug>& r) {
    r.field("explosionDamageAmt", &grenadierSlug::explosionDamageAmt)
        .field("radius", &grenadierSlug::radius);
}

void grenadierSlug::awake() {
    body_ = getComponent<engine::Rigidbody>();
    if (!body_)
        log().warning("grenadierSlug '{0}': no rigid body; it is not launched",
                      gameObject().path());
}

void grenadierSlug::onEnable() {
    // A pooled slug comes back with both flags set from its last flight; left so, it would neither
    // be pushed nor burst.
    pushed_ = exploded_ = false;
    startRoutine(expiry());
}

engine::Routine grenadierSlug::expiry() {
    co_await engine::WaitSeconds{waitTime};
    remove();
}

void grenadierSlug::fixedUpdate() {
    if (pushed_) return;
    pushed_ = true;
    // For a 1 kg body and a 0.02 s step this adds 24 m/s forward and 6 m/s up.
    if (engine::Rigidbody* b = body_.get()) b->addRelativeForce(kLaunchPush);
}

void grenadierSlug::onCollisionEnter(const engine::Collision& collision) {
    // One slug can touch several colliders, and each further contact would repeat the blast and
    // its effects.
    if (exploded_) return;  // the first contact only
    exploded_ = true;
    if (SoundEffectsHelper* sfx = SoundEffectsHelper::Instance.get()) sfx->Destroy1Effect();
    const engine::Vec3 at = transform().position();
    // The vehicle component may sit on the object reported by the collision or on the collider's
    // own object, so both are checked.
    const bool traffic =
        (collision.gameObject && collision.gameObject->getComponent<AIVehicle>()) ||
        (collision.collider && collision.collider->gameObject().getComponent<AIVehicle>());
    if (!traffic && GroundDestroyedEffect)
        engine().destroy(engine().instantiate(*GroundDestroyedEffect, at, engine::Quat::identity()),
                         kGroundEffectLife);
    const ProjectileBlast::Result r = ProjectileBlast::run(*this,
                                                           {.kind = ProjectileBlast::Kind::Slug,
                                                            .explosionDamage = explosionDamage,
                                                            .radius = radius,
                                                            .blastForce = blastForce,
                                                            .blastMask = blastMask,
                                                            .obstructionMask = obstructionMask},
                                                           warnedBlast_);
    hitCollider = r.hitCollider;
    explosionDamageAmt = r.explosionDamageAmt;
    // Unlike the two results above, this keeps its earlier value when the blast pushed no body.
    if (r.hitRigidbody) hitRigidbody = r.hitRigidbody;
    if (explosion)
        engine().destroy(engine().instantiate(*explosion, at, engine::Quat::identity()),
                         kExplosionLife);
    remove();
}

void grenadierSlug::remove() {
    // Index 0, a missing pool or a refused recycle all fall through to destruction, so the slug
    // does not stay in the scene.
    if (objectPoolIndex != 0)
        if (YoltObjectPool* pool = YoltObjectPool::instance.get())
            if (pool->RecyclePooledObj(objectPoolIndex, &gameObject())) return;
    engine().destroy(gameObject());
}

}  // namespace game
