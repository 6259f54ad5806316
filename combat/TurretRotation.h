// The mounted machine gun's aim: its base turns about its up axis towards the aim point within
// the traverse limits, the gunner's body a little slower beside it, and the barrels on the base
// elevate within their limits; without an aim both go back to rest. While `showDebugRay` is
// set the barrels' ray is cast every frame, and the gun resolves its shots with that hit.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Animator;
class Collider;
class Transform;
}  // namespace engine

namespace game {

/// What the aim ray reached, held by references that read as null once their target is gone
/// (a shot may resolve the ray of the frame before, whose object may have been destroyed).
struct TurretAimHit {
    engine::Ref<engine::Collider> collider;
    engine::Ref<engine::GameObject> gameObject;  ///< null: the ray met nothing
    engine::Vec3 point;
    engine::Vec3 normal;
    float distance = 0;
    int layer = 0;
    std::string tag;
};

class TurretRotation : public engine::Behaviour<TurretRotation> {
public:
    static constexpr float kPlayerLag = 1.1f;  ///< the gunner turns at turnRate / this
    static constexpr float kBarrelRate = 2;    ///< the barrels turn at turnRate x this
    static constexpr std::string_view kBaseName = "Base";
    static constexpr std::string_view kBarrelsName = "Barrels";

    static engine::ClassWide<engine::Vec3> AimPoint;  ///< the object last hit by the aim ray
    static engine::ClassWide<TurretAimHit> hit2;      ///< the latest aim ray's hit

    engine::Ref<engine::GameObject> CameraObj;      ///< not read
    bool runRotationsInFixed = false;               ///< turn in the physics step
    engine::Ref<engine::GameObject> turretBase;     ///< turns about its local up axis
    engine::Ref<engine::GameObject> Player;         ///< the gunner's body, turning with the base
    engine::Ref<engine::GameObject> turretBarrels;  ///< child of the base; elevates
    float turnRate = 30;                            ///< degrees a second (the base)
    bool limitTraverse = false;
    float leftTraverse = 60, rightTraverse = 60;  ///< degrees each side of the rest
    float elevation = 60, depression = 5;         ///< degrees above and below the base's plane
    bool showArcs = false;                        ///< not read
    bool showDebugRay = true;                     ///< cast the aim ray every frame
    engine::Vec3 aimPoint;                        ///< world point the gun aims at
    bool aiming = false;                          ///< clear: back to rest
    bool atRest = false;
    uint32_t layerMask = engine::PhysicsWorld::kDefaultRaycastLayers;  ///< of the aim ray
    engine::Ref<engine::Animator> anim;                                ///< not read

    static void reflect(engine::Reflector<TurretRotation>& r);

    bool Idle() const { return !aiming; }
    bool AtRest() const { return atRest; }

    void awake() override { playing_ = true; }
    void update() override;
    void fixedUpdate() override;

    void SetAimpoint(const engine::Vec3& position);
    void SetIdle(bool idle);
    /// Designer commands: only before the scene plays (while content builds it); once it
    /// plays they log a warning and change nothing.
    void AutoPopulateBaseAndBarrels();
    void ClearTransforms();

    /// One turn of `dt` seconds: towards the aim, or back to rest.
    void turn(float dt);
    /// Casts the aim ray from the barrels (or the base) into hit2.
    void castAimRay();

private:
    void rotateBase(float dt);
    void rotateBarrels(float dt);
    bool rotateToIdle(float dt);

    bool playing_ = false;
    bool warnedPlayer_ = false;
};

}  // namespace game
