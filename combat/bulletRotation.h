// The action camera's slow bullet: pushed along its forward axis with its own camera aboard,
// it spins its models, speeds its effects up once the fly-in path has ended, detaches the
// camera just before its target, resolves what it meets (a soldier's body part, a car, a
// surveillance camera or objective model, anything else) and ends the action shot, giving
// the game back to the shooter that started it (the inventory or the sniper rifle). Flight
// and the frame: bulletRotation.cpp; hits: bulletRotation_hits.cpp; the end and the shooters'
// side: bulletRotation_end.cpp.
#pragma once

#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassWide.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class AudioSource;
class Collider;
class DepthOfField;
class MobileDepthOfField;
class Rigidbody;
class TrailRenderer;
}  // namespace engine

namespace game {

class Gun;
class PlayerWeapons;

class bulletRotation : public engine::Behaviour<bulletRotation> {
public:
    static constexpr float kFixedStep = 0.0167f;  ///< s: the physics step it starts and ends on
    static constexpr float kPush = 80;            ///< N along its forward axis each physics step
    static constexpr float kHitRay = 3;           ///< m: reach of the forward hit test
    static constexpr float kBlurOff = 8;          ///< m from the target: blur off, trail on
    static constexpr float kDetach = 5, kShotgunDetach = 2;          ///< m from the target
    static constexpr float kBodyEnd = 0.3f, kShotgunBodyEnd = 0.1f;  ///< s after a body hit
    static constexpr float kObjectEnd = 0.3f;     ///< s after a car or objective hit
    static constexpr float kFastSpin = 30;        ///< degrees a frame once the path has ended
    static constexpr float kFastPitch = 2;        ///< flying-sound pitch then
    static constexpr float kAlertRange = 40;      ///< m: soldiers alerted by an objective's loss
    static constexpr int kBackedOffMission = 17;  ///< its detached camera is moved back
    static constexpr float kBackOff = 5;          ///< units towards -z in that mission
    static constexpr const char* kDisableActionCam = "DisableActionCam";

    static engine::ClassWide<engine::Ref<bulletRotation>> insctance;  ///< the live bullet
    /// The sniper rifle's target (a soldier root or an objective); cleared at the end.
    static engine::ClassWide<engine::Ref<engine::GameObject>> SniperTarget;

    bool Shootgun = false;  ///< detaches at 2 units, ends 0.1 s after a body hit by the ray
    engine::Ref<engine::GameObject> BlurMesh;  ///< speed blur from the path's end to 8 units
    engine::Ref<engine::DepthOfField> dofBlurBoom;
    bool HitOnce = true;    ///< the forward hit test is armed
    bool EnemyHit = false;  ///< a body hit has scheduled the end
    engine::Ref<engine::AudioSource> BulletSound;
    engine::Ref<engine::GameObject> bullet;  ///< the spinning model: the first child at wake
    engine::Ref<engine::GameObject> Bullet2ForRifle, Bullet3ForRifle;
    float bulletRotationSpeed = 15;       ///< degrees a frame about the models' forward axis
    engine::Ref<engine::GameObject> Cam;  ///< the bullet camera (child 0 of child 1)
    engine::Ref<engine::GameObject> bulletpart1, bulletpart2;  ///< released on the first frame
    engine::Ref<engine::GameObject> blood;                     ///< template left at a body hit
    engine::Ref<engine::GameObject> Target;  ///< a soldier root or an objective; none: no detach
    uint32_t bulletRayCast = engine::PhysicsWorld::kDefaultRaycastLayers;
    bool UnChildBulletCamera = true;  ///< the camera is still aboard
    bool OnlyOnce = true;             ///< the path's end is still to be taken
    bool one = true, two = true;      ///< release bulletpart1 / bulletpart2
    /// s of game time a bullet flies before the shot ends anyway: one that meets nothing
    /// must not keep slow motion, the hidden HUD and the disabled input for good.
    float maxFlightTime = 3;

    static void reflect(engine::Reflector<bulletRotation>& r);

    void awake() override;
    void update() override;
    void fixedUpdate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;

    /// Ends the action shot and gives the game back to its shooter; called by name.
    void DisableActionCam();
    /// The rocket's end: DisableActionCam at the next delayed-call pass.
    void RockeDisableActionCam();
    void unparent() {}

    // The shooters' side, in one place (bulletRotation_end.cpp).
    /// The fly-in path has ended: the rifle's flag when there is a rifle, else the inventory's.
    static void markPathEnd();

private:
    enum class Contact { Ray, Trigger, Collision };

    void releaseParts();
    void pathEnd();
    void forwardTest();
    void nearTarget();
    void spin();
    void resolve(engine::GameObject& obj, engine::Collider* collider, Contact how,
                 const engine::Vec3& rayPoint);
    /// True the first time `obj` (a body part counts as its soldier) is met by this bullet.
    bool firstMeeting(engine::GameObject& obj);
    void bodyHit(engine::GameObject& obj, engine::Collider* collider, Contact how,
                 const engine::Vec3& rayPoint);
    void objectiveHit(engine::GameObject& obj, Contact how);
    void destroyStep(engine::GameObject& obj);
    void endAfter(float delay);
    engine::GameObject* shotTarget() const;
    /// The shot's target moves again (its AI and animator).
    void resumeTarget();
    /// Child 0 of child 1, where the camera rides; null when the bullet has none.
    engine::GameObject* aboardCamera() const;

    // The shooters (bulletRotation_end.cpp).
    /// Whose fly-in path has ended: the rifle's when it says so, else the inventory's.
    enum class PathEnd { None, Rifle, Inventory };
    static PathEnd pathEnded();
    static void markCloseToTarget();
    static void restoreRifle(Gun& gun);
    static void restoreInventory(PlayerWeapons& inventory);
    static void rifleListener(Gun& gun, bool on);

    engine::Ref<engine::Rigidbody> body_;
    engine::Ref<engine::TrailRenderer> trail_;
    engine::Ref<engine::GameObject> dofOwner_;  ///< the camera mobileDof_ was looked up on
    engine::Ref<engine::MobileDepthOfField> mobileDof_;
    bool firstFrame_ = true;
    float flown_ = 0;  ///< s of game time since it woke
    std::vector<engine::Ref<engine::GameObject>> met_;
    bool warnedCam_ = false;
};

}  // namespace game
