/*
 * Flies an arrow by casting a ray ahead of it in each flying update, and moves it through three
 * states: flying, stuck (hit) and let go (hit and falling). InitializeProjectile has to run at
 * each launch from the pool, because it clears what the last flight left behind. A ray hit goes to
 * strike, which pins the arrow, damages the target and starts the wait. Later updates watch the
 * struck collider, call letGo when it goes, and end the cycle with returnToPool.
 */
#include "combat/ArrowObject.h"

#include "combat/AmmoPickup.h"
#include "combat/AppleFall.h"
#include "combat/BreakableObject.h"
#include "combat/CharacterDamage.h"
#include "combat/CombatNames.h"
#include "combat/ExplosiveObject.h"
#include "combat/FPSPlayer.h"
#include "combat/LocationDamage.h"
#include "combat/MineExplosion.h"
#include "combat/WeaponEffects.h"
#include "combat/YoltObjectPool.h"
#include "enemies/AIR.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderable.h"

namespace game {

void ArrowObject::reflect(engine::Reflector<ArrowObject>& r) {
    r.field("damage", &ArrowObject::damage)
        .field("damageAdd", &ArrowObject::damageAdd)
        .field("waitDuration", &ArrowObject::waitDuration)
        .method("InitializeProjectile", &ArrowObject::InitializeProjectile);
}

void ArrowObject::awake() {
    if (!myRigidbody) myRigidbody = getComponent<engine::Rigidbody>();
    if (!myBoxCol) myBoxCol = getComponent<engine::BoxCollider>();
    if (!myMeshRenderer)
        myMeshRenderer = gameObject().getComponentInChildren<engine::Renderable>(true);
    if (!AmmoPickupComponent) AmmoPickupComponent = getComponent<AmmoPickup>();
    // Zero means unset, so values given beforehand win. InitializeProjectile restores both, and
    // strike derives the stuck box from the size.
    if (scale == engine::Vec3{}) scale = transform().localScale();
    if (initialColSize == engine::Vec3{} && myBoxCol) initialColSize = myBoxCol->size();
    if (!myRigidbody || !myBoxCol)
        log().warning("ArrowObject '{0}': no rigid body or box collider; it cannot fly or stick",
                      gameObject().path());
}

engine::GameObject* ArrowObject::poolObject() const {
    return YoltObjectPool::instance ? &YoltObjectPool::instance->gameObject() : nullptr;
}

void ArrowObject::InitializeProjectile() {
    hit = falling = false;
    if (AmmoPickup* p = AmmoPickupComponent.get()) p->setEnabled(false);
    // Hidden until update sees visibleDelay pass; with a delay of 0 it shows at the first update
    // whose clock is later than startTime.
    if (engine::Renderable* r = myMeshRenderer.get()) r->setEnabled(false);
    startTime = time().time();
    if (engine::Rigidbody* rb = myRigidbody.get()) {
        rb->setIsKinematic(false);
        rb->setInterpolation(true);
    }
    if (engine::BoxCollider* box = myBoxCol.get()) {
        // Undoes the widened box of a stuck arrow. As a trigger it pushes nothing in flight; the
        // ray in update finds the target.
        box->setSize(initialColSize);
        box->setIsTrigger(true);
    }
    gameObject().setTag(std::string(tag::kUntagged));
    engine::GameObject* pool = poolObject();
    // The parent is changed before the scale is set: a local scale is relative to the parent, so
    // under a scaled target the arrow would get another size.
    if (pool) gameObject().setParent(pool);
    transform().setLocalScale(scale);
    if (engine::GameObject* holder = emptyObject.get()) {
        if (pool) gameObject().setParent(pool);
        engine().destroy(*holder);
    }
    emptyObject.reset();
    hitCol.reset();
}

// hit stays true, so update keeps counting the wait from the strike and casts no more rays, while
// falling stops this from being called again by update. With the trigger off, the box can land on
// things.
void ArrowObject::letGo() {
    if (engine::Rigidbody* rb = myRigidbody.get()) {
        rb->setIsKinematic(false);
        rb->setInterpolation(true);
    }
    if (engine::BoxCollider* box = myBoxCol.get()) box->setIsTrigger(false);
    gameObject().setTag(std::string(tag::kUsable));
    falling = true;
}

void ArrowObject::returnToPool() {
    engine::GameObject* pool = poolObject();
    // The arrow leaves its holder before the holder is destroyed, so it is no longer among the
    // holder's children.
    if (pool) gameObject().setParent(pool);
    if (engine::GameObject* holder = emptyObject.get()) engine().destroy(*holder);
    emptyObject.reset();
    hit = false;
    // An arrow placed in the scene (no pool entry) has nowhere to go back to.
    YoltObjectPool* p = YoltObjectPool::instance.get();
    // Without a pool entry or a pool the arrow is destroyed; a pool that refuses it leaves it
    // inactive instead.
    if (objectPoolIndex == 0 || !p)
        engine().destroy(gameObject());
    else if (!p->RecyclePooledObj(objectPoolIndex, &gameObject()))
        gameObject().setActive(false);
}

void ArrowObject::update() {
    const float now = time().time();
    if (now - startTime > visibleDelay)
        if (engine::Renderable* r = myMeshRenderer.get()) r->setEnabled(true);
    if (hit) {
        // Checked before the collider, so the wait also ends for an arrow that was let go. With
        // the default of 30, an arrow that struck at 12 s goes back once the clock passes 42 s.
        if (now - hitTime > waitDuration) {
            returnToPool();
            return;
        }
        const engine::Collider* c = hitCol.get();
        // The collider may be gone, disabled or on an inactive object. A broken BreakableObject
        // disables its own, which is enough to drop the arrows in it.
        if (!falling && (!c || !c->enabled() || !c->gameObject().activeInHierarchy())) letGo();
        return;
    }
    auto* physics = engine().system<engine::PhysicsWorld>();
    if (!physics) return;
    // The draw factor stretches the test: with 0.4 units, factor 0 gives 0.4 and factor 1 gives
    // 0.4 + 3 * 0.4 = 1.6.
    const float reach = hitCheckDist + 3 * hitCheckDist * velFactor;
    if (auto h = physics->raycast(transform().position(), transform().forward(), reach, rayMask,
                                  engine::QueryTriggers::Ignore)) {
        strike(*h);
        // strike turns down the player's layer and other arrows without changing anything; hit is
        // then still false and the arrow flies on.
        if (hit) return;
    }
    engine::Rigidbody* rb = myRigidbody.get();
    // Near standstill the velocity gives no useful direction, so the last facing stays.
    if (!falling && rb && rb->velocity().length() > kMinTurnSpeed)
        transform().setRotation(engine::Quat::lookRotation(rb->velocity()));
}

void ArrowObject::strike(const engine::RaycastHit& h) {
    engine::GameObject* obj = h.gameObject;
    if (hit || !h.collider || !obj) return;
    if (h.layer == layer::kPlayer || obj->getComponent<ArrowObject>()) return;
    hitCol = h.collider;
    if (engine::Rigidbody* rb = myRigidbody.get()) {
        rb->setIsKinematic(true);
        rb->setInterpolation(false);
    }
    gameObject().setTag(std::string(tag::kUsable));
    // Twice as wide and high, for example 0.02 to 0.04, with the length kept. It is computed from
    // the flight size, so repeated strikes do not add up.
    if (engine::BoxCollider* box = myBoxCol.get())
        box->setSize({initialColSize.x * 2, initialColSize.y * 2, initialColSize.z});
    if (AmmoPickup* p = AmmoPickupComponent.get()) p->setEnabled(true);
    transform().setPosition(h.point);

    engine::Rigidbody* body = obj->getComponent<engine::Rigidbody>();
    // Looks one parent up at most, for a collider that sits on a child of the body.
    if (!body && obj->parent()) body = obj->parent()->getComponent<engine::Rigidbody>();
    if (body) {
        body->addForce(transform().forward() * force, engine::ForceMode::Impulse);
        // Riding a moving body: a holder on the struck transform carries the arrow.
        engine::GameObject& holder = engine().createObject("ArrowHolder");
        holder.transform().setPositionAndRotation(h.point, obj->transform().rotation());
        holder.setParent(obj);
        gameObject().setParent(&holder);
        emptyObject = &holder;
        // Set to outlive the wait: at the default 30 s the holder goes after 31 s, when
        // returnToPool has had its turn to move the arrow out.
        engine().destroy(holder, waitDuration + kHolderExtra);
    }
    // The damage may break the target at once. Its collider is then off, and the next update
    // notices that through hitCol and lets the arrow go.
    damageStruck(*obj, h.layer, *h.collider, h.point);
    if (WeaponEffects* fx = WeaponEffects::Instance.get())
        fx->ImpactEffects(h.collider, h.point, false, true, h.normal);
    hitTime = time().time();
    hit = true;
}

// Chooses the damage by the layer that was hit and reports a hit to the player only where a
// component was given the damage; other layers take none.
void ArrowObject::damageStruck(engine::GameObject& obj, int layer, engine::Collider& col,
                               const engine::Vec3& point) {
    if (!FPSPlayerComponent) FPSPlayerComponent = FPSPlayer::Instance.get();
    FPSPlayer* player = FPSPlayerComponent.get();
    // This local hitTime hides the arrow's member of the same name; it reports to the player and
    // has no part in the wait.
    auto hitTime = [player] {
        if (player) player->UpdateHitTime();
    };
    const float amount = damage + damageAddAmt;
    if (layer == layer::kNpc) {
        const engine::Camera* cam = engine::Camera::main(engine());
        const engine::Vec3 from = cam ? cam->transform().position() : transform().position();
        const engine::Vec3 dir = transform().forward();
        // Damage here needs a running AI: with it missing or disabled, the arrow still sticks but
        // takes no hit points.
        if (auto* cd = obj.getComponent<CharacterDamage>())
            if (auto* air = obj.getComponent<AIR>(); air && air->enabled()) {
                cd->ApplyDamage(amount, dir, from, &transform(), true, false, nullptr, 0);
                hitTime();
            }
        if (auto* ld = obj.getComponent<LocationDamage>())
            if (ld->AIComponent && ld->AIComponent->enabled()) {
                ld->ApplyDamage(amount, dir, from, &transform(), true, false);
                hitTime();
            }
        const engine::Vec3 centre = col.transform().position();
        // Replaces the surface position set by strike with a point 0.15 units from the collider's
        // centre, on the side that was hit. A centre at z 4 hit at z 3.5 gives z 3.85.
        transform().setPosition(centre + (point - centre).normalized() * kDeepInBody);
    } else if (layer == layer::kBreakable) {
        if (auto* b = obj.getComponent<BreakableObject>()) {
            b->ApplyDamage(amount);
            hitTime();
        }
    } else if (layer == layer::kProp) {
        // A single component takes the damage, the first one found in this order.
        if (auto* a = obj.getComponent<AppleFall>()) {
            a->ApplyDamage(amount);
            hitTime();
        } else if (auto* b = obj.getComponent<BreakableObject>()) {
            b->ApplyDamage(amount);
            hitTime();
        } else if (auto* e = obj.getComponent<ExplosiveObject>()) {
            e->ApplyDamage(amount);
            hitTime();
        } else if (auto* m = obj.getComponent<MineExplosion>()) {
            m->ApplyDamage(amount);
            hitTime();
        }
    }
}

}  // namespace game
