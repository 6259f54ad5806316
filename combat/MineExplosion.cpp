/*
 * Runs a mine from placement to removal, with the body instance doing the work and the detecting
 * child forwarding to it. Contact marks both instances and starts Detonate on the body; damage
 * starts the same routine plus removal(). Detonate orders two steps, explode() for the visible and
 * audible effect and blast() for damage and push. The flag `detonated` is shared by both ways in
 * and lets the mine go off once.
 */
#include "combat/MineExplosion.h"

#include <algorithm>
#include <vector>

#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/PropDamage.h"
#include "combat/StuckObjects.h"
#include "combat/WeaponEffects.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderable.h"

namespace game {

void MineExplosion::reflect(engine::Reflector<MineExplosion>& r) {
    // Detonate is registered under kDetonateName because onTriggerEnter starts it by that name;
    // both must use the same constant.
    r.field("randomSpawnChance", &MineExplosion::randomSpawnChance)
        .method("ApplyDamage", &MineExplosion::ApplyDamage)
        .method(kDetonateName, &MineExplosion::Detonate);
}

void MineExplosion::awake() {
    myTransform = &gameObject();
}

MineExplosion* MineExplosion::body() {
    // The body answers with itself and the detecting child with its parent's component, so callers
    // need not know which one they are. The result is null for a child without a parent.
    if (!isRadiusCollider) return this;
    engine::GameObject* p = gameObject().parent();
    return p ? p->getComponent<MineExplosion>() : nullptr;
}

MineExplosion* MineExplosion::detector() {
    for (size_t i = 0; i < gameObject().childCount(); ++i)
        if (auto* m = gameObject().child(i)->getComponent<MineExplosion>();
            m && m->isRadiusCollider)
            return m;
    return nullptr;
}

void MineExplosion::start() {
    if (!isRadiusCollider) {
        engine::SphereCollider* sphere = nullptr;
        for (size_t i = 0; i < gameObject().childCount() && !sphere; ++i)
            sphere = gameObject().child(i)->getComponentInChildren<engine::SphereCollider>(true);
        if (sphere) {
            // The largest axis scale counts: a radius of 0.5 under a scale of (1, 1, 2) gives 1.
            const engine::Vec3 s = sphere->transform().lossyScale();
            radius = sphere->radius() * std::max({s.x, s.y, s.z});
        } else {
            log().warning("MineExplosion '{0}': no detection sphere among its children",
                          gameObject().path());
        }
        // The probe runs along the mine's own down axis and skips triggers. On a hit the base
        // moves to the contact point and the mine tilts until its up axis matches the surface
        // normal, while its previous rotation is kept underneath. Without a hit within 2 m it
        // stays where it was placed.
        if (auto* physics = engine().system<engine::PhysicsWorld>())
            if (auto h = physics->raycast(transform().position(), -transform().up(), kGroundProbe,
                                          initPosMask, engine::QueryTriggers::Ignore)) {
                hitInit = *h;
                transform().setPosition(h->point);
                transform().setRotation(engine::Quat::fromToRotation(transform().up(), h->normal) *
                                        transform().rotation());
            }
    }
    // Both instances make this roll, each with its own chance and for its own object.
    if (random().value() > randomSpawnChance) engine().destroy(gameObject());
}

void MineExplosion::onTriggerEnter(engine::Collider& other) {
    if (!isRadiusCollider || detonated || other.isTrigger()) return;
    const int l = other.gameObject().layer();
    // A body on neither character layer needs a rigidbody to count, so static scenery touching the
    // sphere sets nothing off.
    if (l != layer::kPlayer && l != layer::kNpc && !other.attachedRigidbody()) return;
    MineExplosion* b = body();
    if (!b || b->detonated) return;
    // Both flags go up before the routine starts, so a second body entering, or damage during the
    // beep, finds the mine already spent. `triggered` must also be set by then, since Detonate
    // chooses its order from it. No removal() is started here, so the object stays in the scene
    // after a contact.
    detonated = b->detonated = true;
    b->triggered = true;
    if (auto* c = getComponent<engine::Collider>()) c->setEnabled(false);
    b->startRoutine(kDetonateName);
}

void MineExplosion::ApplyDamage(float damage) {
    if (isRadiusCollider) {
        if (MineExplosion* b = body()) b->ApplyDamage(damage);
        return;
    }
    if (!props::usableDamage(*this, damage, warnedDamage_) || detonated) return;
    // Raising the flag before anything else ends a chain between two mines in reach of one
    // another: the second one's blast comes back here and returns.
    detonated = true;
    if (MineExplosion* d = detector())
        if (auto* c = d->getComponent<engine::Collider>()) c->setEnabled(false);
    startRoutine(Detonate());
    startRoutine(removal());
}

engine::Routine MineExplosion::Detonate() {
    if (triggered) {
        if (auto* a = getComponent<engine::AudioSource>(); a && beepFx) a->playOneShot(beepFx);
        co_await engine::WaitSeconds{damageDelay};
        explode();
        blast();
    } else {
        explode();
        co_await engine::WaitSeconds{damageDelay};
        blast();
    }
}

void MineExplosion::explode() {
    // The lookup waits until the first explosion and then keeps its result.
    if (!WeaponEffectsComponent) WeaponEffectsComponent = WeaponEffects::Instance.get();
    if (WeaponEffects* fx = WeaponEffectsComponent.get())
        fx->ExplosionEffect(transform().position());
    // The model is hidden rather than the object destroyed, because the pending blast and the
    // sound still need it.
    if (auto* r = props::modelOf(gameObject())) r->setEnabled(false);
    if (auto* a = getComponent<engine::AudioSource>(); a && explosionFX) {
        const float ts = time().timeScale();
        a->clip = explosionFX;
        // The pitch follows slow motion: at a time scale of 0.5 it falls between 0.375 and 0.5.
        a->pitch = random().range(kMinPitch * ts, ts);
        a->play();
    }
    audioPlayed = true;  // without a sound there is nothing to wait for
}

bool MineExplosion::ownCollider(const engine::Collider& c) const {
    // Climbing the parents makes the detecting child's collider count as the mine's own too.
    for (const engine::GameObject* g = &c.gameObject(); g; g = g->parent())
        if (g == &gameObject()) return true;
    return false;
}

void MineExplosion::blast() {
    auto* physics = engine().system<engine::PhysicsWorld>();
    const float reach = kBlastReach * radius;
    if (!physics || !props::usableRadius(*this, reach, warnedRadius_)) return;
    const engine::Vec3 centre = transform().position();
    // The line of sight starts a little above the base, which rests on the ground.
    const engine::Vec3 eye = centre + transform().up() * kSightLift;
    props::NpcsHit npcs;
    std::vector<const engine::GameObject*> done;  // an object of several colliders counts once
    for (engine::Collider* c : physics->overlapSphere(centre, reach, blastMask)) {
        engine::GameObject& obj = c->gameObject();
        if (ownCollider(*c) || std::find(done.begin(), done.end(), &obj) != done.end()) continue;
        // Nothing may stand between: the line from the mine meets the object first.
        auto seen = physics->linecast(eye, obj.transform().position(), blastMask);
        // The line ends at the object's origin and must first meet that very object. A line that
        // meets nothing, or meets a collider on a child object, spares it. Since `done` is filled
        // after this test, a blocked object is tested again for its next collider.
        if (!seen || seen->gameObject != &obj) continue;
        hit = *seen;
        done.push_back(&obj);
        // A prop takes damage through the first of four components found on it. Objects on other
        // layers take no damage here but still get the push below.
        switch (obj.layer()) {
            case layer::kProp:
                if (auto* b = obj.getComponent<BreakableObject>())
                    b->ApplyDamage(explosionDamage);
                else if (auto* e = obj.getComponent<ExplosiveObject>())
                    e->ApplyDamage(explosionDamage);
                else if (auto* m = obj.getComponent<MineExplosion>())
                    m->ApplyDamage(explosionDamage);
                else if (auto* a = obj.getComponent<AppleFall>())
                    a->ApplyDamage(explosionDamage);
                break;
            case layer::kNpc:
                props::blastNpc(obj, explosionDamage, transform(), npcs);
                break;
            case layer::kPlayer:
                props::blastPlayer(obj, explosionDamage);
                break;
            default:
                break;
        }
        props::blastPush(obj, blastForce, centre, radius);
    }
    // A mine set off by contact remains, so the collider on its object is switched off.
    if (auto* own = getComponent<engine::Collider>()) own->setEnabled(false);
}

engine::Routine MineExplosion::removal() {
    // The first check comes after 0.5 s. With a 0.8 s sound that one still finds it playing, and
    // the next, at 1.0 s, lets the mine go.
    do {
        co_await engine::WaitSeconds{kRemovalCheck};
    } while (!audioPlayed || (getComponent<engine::AudioSource>() &&
                              getComponent<engine::AudioSource>()->isPlaying()));
    // This has to precede the destroy, as it works on the object about to go.
    freeStuckObjects(gameObject());
    engine().destroy(gameObject());
}

}  // namespace game
