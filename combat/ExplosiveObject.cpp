/*
 * Turns lost hit points into a delayed explosion. ApplyDamage() sets `detonated` on the first
 * fatal hit and starts the detonation() routine, which waits, shows and sounds the explosion,
 * calls blast() and later recycles or destroys the object. blast() can call ApplyDamage() on other
 * barrels, and each of those waits its own delay, so a chain spreads over time. awake() stores the
 * hit points that ResetExplosiveObject() gives back to a pooled copy.
 */
#include "combat/ExplosiveObject.h"

#include <algorithm>
#include <vector>

#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CombatNames.h"
#include "combat/MineExplosion.h"
#include "combat/PropDamage.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/render/Renderable.h"

namespace game {

void ExplosiveObject::reflect(engine::Reflector<ExplosiveObject>& r) {
    r.field("hitPoints", &ExplosiveObject::hitPoints)
        .field("radius", &ExplosiveObject::radius)
        .method("ApplyDamage", &ExplosiveObject::ApplyDamage)
        .method("ResetExplosiveObject", &ExplosiveObject::ResetExplosiveObject);
}

void ExplosiveObject::awake() {
    myTransform = &gameObject();
    // A source already assigned is kept; the object's own is only the fallback.
    if (!aSource) aSource = getComponent<engine::AudioSource>();
    // Taken on waking rather than at start: a pooled copy can be hit in the frame it is lent.
    initialHitPoints = hitPoints;
}

// With 100 hit points, two hits of 60 leave 40 and then -20, and the second sets it off. Later
// hits still lower the count but start nothing, because `detonated` stays set until a reset.
void ExplosiveObject::ApplyDamage(float damage) {
    if (!props::usableDamage(*this, damage, warnedDamage_)) return;
    hitPoints -= damage;
    if (hitPoints > 0 || detonated) return;
    detonated = true;
    startRoutine(detonation());
}

void ExplosiveObject::showModel(bool on) {
    if (engine::Renderable* r = props::modelOf(gameObject())) r->setEnabled(on);
}

engine::Routine ExplosiveObject::detonation() {
    co_await engine::WaitSeconds{damageDelay};
    if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::Instance.get();
    if (WeaponEffects* fx = WeaponEffectsComponent.get())
        fx->ExplosionEffect(transform().position());
    else if (!warnedEffects_) {
        warnedEffects_ = true;
        log().info("ExplosiveObject '{0}': no weapon effects; it goes off unseen",
                   gameObject().path());
    }
    showModel(false);
    if (engine::AudioSource* a = aSource.get()) {
        const float ts = time().timeScale();
        // Scaling both ends by the time scale slows the sound along with the game: at a scale of
        // 0.5 the pitch lies between 0.375 and 0.5.
        a->pitch = random().range(kMinPitch * ts, ts);
        a->play();
    }
    audioPlayed = true;  // without a source there is nothing to wait for
    blast();

    // The wait comes before the test, so the object outlives its blast by at least one interval
    // even without a sound. aSource is tested again on every pass because it may have gone
    // meanwhile.
    do {
        co_await engine::WaitSeconds{kRemovalCheck};
    } while (aSource && aSource->isPlaying());
    if (objectPoolIndex != 0) {
        // Reset before the hand-over, so that the pool receives a barrel ready to be lent again.
        ResetExplosiveObject();
        if (YoltObjectPool* pool = YoltObjectPool::instance.get())
            pool->RecyclePooledObj(objectPoolIndex, &gameObject());
        co_return;
    }
    freeStuckObjects(gameObject());
    engine().destroy(gameObject());
}

void ExplosiveObject::blast() {
    auto* physics = engine().system<engine::PhysicsWorld>();
    // The radius is checked before anything else because the fall-off below divides by it.
    if (!physics || !props::usableRadius(*this, radius, warnedRadius_)) return;
    const engine::Vec3 centre = transform().position();
    props::NpcsHit npcs;
    std::vector<const engine::GameObject*> done;  // an object of several colliders counts once
    for (engine::Collider* c :
         physics->overlapSphere(centre, radius, blastMask, engine::QueryTriggers::Ignore)) {
        engine::GameObject& obj = c->gameObject();
        if (&obj == &gameObject() || std::find(done.begin(), done.end(), &obj) != done.end())
            continue;
        const engine::Vec3 target = obj.transform().position();
        // The push and the damage need a clear line: the first thing the ray meets is the
        // object itself.
        auto seen = physics->raycast(centre, target - centre, 2 * radius,
                                     engine::PhysicsWorld::kDefaultRaycastLayers);
        if (!seen) continue;
        hitCollider = obj.getComponent<engine::Collider>();
        // Distance runs to the object's position, not to its nearest surface. With damage 200 and
        // radius 7, an object 3 away takes 200 * (1 - 3/7), about 114. The clamp gives 0 to one
        // whose collider reaches into the sphere while its position lies outside.
        explosionDamageAmt =
            explosionDamage *
            std::clamp(1 - engine::Vec3::distance(centre, target) / radius, 0.f, 1.f);
        // Too little damage or a blocked ray skips the push as well as the damage.
        if (explosionDamageAmt < kMinDamage || seen->gameObject != &obj) continue;
        done.push_back(&obj);
        switch (obj.layer()) {
            // The receivers are tried in this order and only the first one found takes the damage.
            case layer::kProp:
                if (auto* b = obj.getComponent<BreakableObject>())
                    b->ApplyDamage(explosionDamageAmt);
                else if (auto* a = obj.getComponent<AppleFall>())
                    a->ApplyDamage(explosionDamageAmt);
                else if (auto* e = obj.getComponent<ExplosiveObject>())
                    e->ApplyDamage(explosionDamageAmt);
                else if (auto* m = obj.getComponent<MineExplosion>())
                    m->ApplyDamage(explosionDamageAmt);
                break;
            case layer::kPlayer:
                props::blastPlayer(obj, explosionDamageAmt);
                break;
            case layer::kNpc:
                // `npcs` lives for the whole blast, so parts of one NPC that are separate objects,
                // which `done` cannot match, still count once.
                props::blastNpc(obj, explosionDamageAmt, transform(), npcs);
                break;
            default:
                break;
        }
        if (props::blastPush(obj, blastForce, centre, radius))
            hitRigidbody = obj.getComponent<engine::Rigidbody>();
    }
    // A pooled barrel keeps its collider enabled, since ResetExplosiveObject() does not switch it
    // back on.
    if (objectPoolIndex == 0)
        if (auto* own = getComponent<engine::Collider>()) own->setEnabled(false);
}

void ExplosiveObject::ResetExplosiveObject() {
    hitPoints = initialHitPoints;
    detonated = audioPlayed = false;
    showModel(true);
}

}  // namespace game
