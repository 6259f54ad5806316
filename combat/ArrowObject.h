// The projectile of a bow-type weapon: launched from the object pool, it flies nose first,
// sticks into what its forward test meets, damages it, and can then be collected like an
// ammunition pickup. A stuck arrow drops when what holds it goes, and returns to the pool
// after its wait.
#pragma once

#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderable.h"

namespace game {

class AmmoPickup;
class FPSPlayer;

class ArrowObject : public engine::Behaviour<ArrowObject> {
public:
    static constexpr float kDeepInBody = 0.15f;    ///< units past a body part's centre it sits
    static constexpr float kMinTurnSpeed = 0.01f;  ///< units/s: slower, it keeps its facing
    static constexpr float kHolderExtra = 1;       ///< s a holder outlives the wait

    engine::Ref<engine::Rigidbody> myRigidbody;
    engine::Ref<engine::Renderable> myMeshRenderer;
    engine::Ref<engine::BoxCollider> myBoxCol;
    bool hit = false;                   ///< stuck in something
    bool falling = false;               ///< let go by what it stuck in; it drops as a free pickup
    float damage = 50, damageAdd = 20;  ///< base damage; extra at full draw
    float force = 3;                    ///< impulse on a struck body
    float damageAddAmt = 0;             ///< extra damage of this shot (the weapon writes it)
    engine::Ref<FPSPlayer> FPSPlayerComponent;    ///< the player's, when unset
    engine::Ref<AmmoPickup> AmmoPickupComponent;  ///< own: collects a stuck arrow
    float hitTime = 0, startTime = 0;             ///< s, game clock
    float waitDuration = 30;  ///< s a stuck arrow stays before it returns to the pool
    int objectPoolIndex = 0;  ///< its pool entry (the weapon writes it); 0: placed, removed after
    engine::Ref<engine::Collider> hitCol;         ///< what it is stuck in
    engine::Ref<engine::GameObject> emptyObject;  ///< holder on a moving body
    engine::Vec3 scale;           ///< its scale in flight; its own at wake when zero
    engine::Vec3 initialColSize;  ///< box size in flight; the box's at wake when zero
    float hitCheckDist = 0.4f;    ///< units of the forward test at no draw
    uint32_t rayMask = engine::PhysicsWorld::kDefaultRaycastLayers;
    float velFactor = 0;     ///< the weapon's draw factor: lengthens the forward test
    float visibleDelay = 0;  ///< s after launch before it is drawn

    static void reflect(engine::Reflector<ArrowObject>& r);

    void awake() override;
    void update() override;

    /// Called by the weapon right after it takes the arrow from the pool.
    void InitializeProjectile();
    /// What holds it went: it falls as a solid, collectable body.
    void letGo();

private:
    void strike(const engine::RaycastHit& h);
    void damageStruck(engine::GameObject& obj, int layer, engine::Collider& col,
                      const engine::Vec3& point);
    void returnToPool();
    engine::GameObject* poolObject() const;
};

}  // namespace game
