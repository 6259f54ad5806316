// The physics module: owns the Bullet world, steps it once per engine fixed step, keeps it
// in step with the transforms code moves, delivers contacts, and answers ray, shape-cast
// and overlap queries by layer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <unordered_set>
#include <vector>

#include "engine/core/System.h"
#include "engine/core/math/Mathf.h"
#include "engine/core/math/Vec.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/render/DebugLine.h"

struct btBroadphaseProxy;
class btCollisionObject;
class btCollisionWorld;
class btConvexShape;
class btTransform;
class btVector3;

namespace engine {

class CharacterController;
class Collider;
class Engine;
class GameObject;
class Joint;
class Log;
class Rigidbody;
class SphereReach;
class WheelCollider;

/// Frame placement: fixedStep runs once per engine fixed step, after the components'
/// fixedUpdate: it pushes moved transforms into the simulation, steps it once by exactly the
/// step it is handed (never rescaled, one substep), writes simulated poses back, then
/// collects and delivers the step's contacts. No step runs at time scale 0 (the engine
/// runs none).
///
/// Queries see the world as of the last step or syncTransforms(): an object that code moved
/// since is found where it was (call syncTransforms() first to see it at once).
class PhysicsWorld : public System {
public:
    static constexpr uint32_t kAllLayers = 0xffffffffu;
    /// Objects on this layer are skipped by rays, casts and checks that use the default mask.
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr uint32_t kDefaultRaycastLayers = kAllLayers & ~(1u << kIgnoreRaycastLayer);
    /// m; longer query distances, infinity included, are cut to this.
    static constexpr float kMaxQueryDistance = 100000.0f;
    /// m: how far below a point surfaceAt looks (it starts kSurfaceProbeLift above it).
    static constexpr float kSurfaceProbeDistance = 2.0f;
    static constexpr float kSurfaceProbeLift = 0.1f;  ///< m
    /// m: contact points closer than this count as touching for contact callbacks.
    static constexpr float kContactSlop = 0.005f;
    /// Steps at least between two whole rebuilds of the tree of resting objects [>= 1].
    static constexpr int kRestingRebuildSteps = 60;
    static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};  ///< m/s²

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    Vec3 gravity() const { return gravity_; }
    /// A non-finite gravity is refused with a log line.
    void setGravity(const Vec3& g);
    /// What QueryTriggers::UseGlobal means: true (queries see triggers) unless changed.
    bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void setQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    void fixedStep(float step) override;
    void layerChanged(GameObject& obj) override;

    // Which layers and colliders meet. Layers are 0..31; others are refused with a log line.
    // Changes refilter at once: pairs that no longer meet get their exit on the next step.
    void ignoreLayerCollision(int a, int b, bool ignore = true);
    bool getIgnoreLayerCollision(int a, int b) const;
    /// The layers that objects on `layer` collide with.
    uint32_t layerCollisionMask(int layer) const;
    /// Both colliders must be in the world; the setting ends when either leaves it (disabled
    /// or destroyed). For solid colliders inside one rigid body's compound the pair is
    /// filtered point by point, so the rest of the body still collides.
    void ignoreCollision(Collider& a, Collider& b, bool ignore = true);
    bool getIgnoreCollision(const Collider& a, const Collider& b) const;

    // Queries. `direction` need not be unit length; a zero or NaN direction logs and finds
    // nothing; a negative or NaN distance finds nothing; distances are cut to
    // kMaxQueryDistance. A ray or cast that starts inside a collider does not report that
    // collider (Bullet's rule, kept): it reports what it reaches after leaving it. Mesh
    // colliders are one-sided for rays (their back faces let rays through). Results name the
    // collider reached, its attached body, its object, layer and tag.
    std::optional<RaycastHit> raycast(const Vec3& origin, const Vec3& direction,
                                      float maxDistance = mathf::kInfinity,
                                      uint32_t layerMask = kDefaultRaycastLayers,
                                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// The nearest collider along the ray that is not on `own` or under it (what a ray cast
    /// from inside a character's body meets first): the first such hit of raycastAll.
    std::optional<RaycastHit> raycastPast(const GameObject& own, const Vec3& origin,
                                          const Vec3& direction,
                                          float maxDistance = mathf::kInfinity,
                                          uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// Every collider along the ray, nearest first; equal distances in creation order.
    std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction,
                                       float maxDistance = mathf::kInfinity,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// The segment from `a` to `b`.
    std::optional<RaycastHit> linecast(const Vec3& a, const Vec3& b,
                                       uint32_t layerMask = kDefaultRaycastLayers,
                                       QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// A sphere swept from `origin`; colliders it overlaps at the start are not reported.
    /// `point` is where the sphere touches; `distance` how far its centre travelled.
    std::optional<RaycastHit> sphereCast(const Vec3& origin, float radius, const Vec3& direction,
                                         float maxDistance = mathf::kInfinity,
                                         uint32_t layerMask = kDefaultRaycastLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    std::vector<RaycastHit> sphereCastAll(const Vec3& origin, float radius, const Vec3& direction,
                                          float maxDistance = mathf::kInfinity,
                                          uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// A capsule between the sphere centres `p1` and `p2` swept along `direction`.
    std::optional<RaycastHit> capsuleCast(const Vec3& p1, const Vec3& p2, float radius,
                                          const Vec3& direction,
                                          float maxDistance = mathf::kInfinity,
                                          uint32_t layerMask = kDefaultRaycastLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// Every collider touching or inside the sphere, ordered by the distance from the centre
    /// to the collider's nearest point (0 inside), then by creation order.
    std::vector<Collider*> overlapSphere(const Vec3& center, float radius,
                                         uint32_t layerMask = kAllLayers,
                                         QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// overlapSphere's answer among `candidates` alone (distinct colliders, any order): the
    /// same colliders in the same order, without a walk through the rest of the world.
    std::vector<Collider*> overlapSphereAmong(
        std::span<Collider* const> candidates, const Vec3& center, float radius,
        uint32_t layerMask = kAllLayers, QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// As overlapSphere, for the capsule around the segment `p1`-`p2` (distances from the
    /// segment).
    std::vector<Collider*> overlapCapsule(const Vec3& p1, const Vec3& p2, float radius,
                                          uint32_t layerMask = kAllLayers,
                                          QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool checkSphere(const Vec3& center, float radius, uint32_t layerMask = kDefaultRaycastLayers,
                     QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    bool checkCapsule(const Vec3& p1, const Vec3& p2, float radius,
                      uint32_t layerMask = kDefaultRaycastLayers,
                      QueryTriggers triggers = QueryTriggers::UseGlobal) const;
    /// The solid surface under `point` (a ray from kSurfaceProbeLift above it, down
    /// kSurfaceProbeDistance, triggers ignored): its tag and material name tell footsteps
    /// and impacts what it is. Nothing when there is no ground there.
    std::optional<SurfaceHit> surfaceAt(const Vec3& point,
                                        uint32_t layerMask = kDefaultRaycastLayers) const;

    /// Pushes every transform that code moved into the simulation now (the step does it too).
    void syncTransforms();

    // Debug drawing, off by default: wireframes of every collider in the world.
    void setDebugDraw(bool on) { debugDraw_ = on; }
    bool debugDraw() const { return debugDraw_; }
    /// Appends the collider wireframes (nothing while debug drawing is off). Colours: static
    /// grey, dynamic green, sleeping dark green, kinematic blue, trigger yellow, controller
    /// cyan.
    void debugLines(std::vector<DebugLine>& out) const;

    const PhysicsTimings& timings() const { return timings_; }
    int64_t stepCount() const { return timings_.steps; }
    size_t colliderCount() const { return colliders_.size(); }
    size_t bodyCount() const { return bodies_.size(); }
    /// Sphere triggers riding kinematic bodies (a soldier's sight) are kept out of Bullet's
    /// broadphase: each step meets them with what they touch, with the same enter, stay and
    /// exit and the same query results. Off puts them back among Bullet's objects (to compare).
    void setSensorsApart(bool on);
    bool sensorsApart() const { return sensorsApart_; }
    size_t sensorCount() const { return sensors_.size(); }

private:
    friend class CharacterController;
    friend class Collider;
    friend class FilteredDynamicsWorld;
    friend class Joint;
    friend class PairFilter;
    friend class Rigidbody;
    friend class VehicleRaycaster;
    friend class WheelCollider;
    struct Impl;
    struct Contacts;

    /// What a query accepts, beyond the collider being in the world.
    struct QueryFilter {
        uint32_t layerMask = kAllLayers;
        bool triggers = true;
        const Rigidbody* excludeBody = nullptr;   ///< skip this body's colliders
        const GameObject* excludeRoot = nullptr;  ///< skip colliders on it and its children
        const Collider* self = nullptr;           ///< skip pairs ignored with it
    };
    /// A sweep result: the fraction of the path travelled and the surface met.
    struct SweepHit {
        Collider* collider = nullptr;
        float fraction = 1;
        Vec3 point, normal;
    };
    enum class Motion { Static, Kinematic, Dynamic };

    // Membership, called by the components as they are enabled, disabled and changed.
    // Removal never looks at other components, so it is safe from destructors too.
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void colliderChanged(Collider& c);
    void addBody(Rigidbody& b);
    /// `dying`: the body is destroyed without its onDisable (an object torn down outside the
    /// engine's teardown): its colliders leave the world instead of finding another body.
    void removeBody(Rigidbody& b, bool dying);
    void bodyChanged(Rigidbody& b);  ///< kinematic flag, mass, gravity, constraints, drag
    void addJoint(Joint& j);
    void removeJoint(Joint& j);
    void buildJoint(Joint& j);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);

    Rigidbody* findBody(const Collider& c) const;
    Rigidbody* findBody(const GameObject& g) const;
    void attach(Collider& c);
    void detach(Collider& c);
    void placeStandalone(Collider& c);
    void rebuildCompound(Rigidbody& b);
    void rebuildJoints(const Rigidbody& b);
    void dropJoint(Joint& j);
    void rebuildVehicle(Rigidbody& b);
    void prepareVehicle(Rigidbody& b, float step);
    void finishVehicle(Rigidbody& b, float step);
    void refilter(btCollisionObject* o);
    void purgePairs(const Collider& c);
    void syncCollider(Collider& c);
    void syncBody(Rigidbody& b);
    /// Puts the riders of `b` where the body is. With `again` (the step's own passes), riders
    /// last placed from the body's present pose keep their transforms: nothing else moves them.
    void updateRiders(Rigidbody& b, bool again = false);
    void writeBack();
    void recordSynced(Rigidbody& b);
    /// Wakes the dynamic bodies whose boxes meet the tight box `lo`-`hi` of a moved collider.
    void wakeAround(const btVector3& lo, const btVector3& hi);

    // Filtering, for Bullet's broadphase and the contact points of each step.
    bool needsPair(const btCollisionObject* a, const btCollisionObject* b) const;
    /// A static, solid mesh collider: ground that no trigger meets.
    static bool staticGround(const Collider* c, Motion m);
    void freshTriggerContacts();  ///< before Bullet's step
    void prepareContacts();       ///< between Bullet's collision detection and its solver
    void collectContacts();
    void deliverContacts();
    bool layersMeet(uint32_t layersA, uint32_t layersB) const;
    bool pairIgnored(const Collider& a, const Collider& b) const;
    static Collider* colliderOf(const btCollisionObject* o, int childIndex);
    static Rigidbody* ownerBody(const btCollisionObject* o);
    static Motion motionOf(const btCollisionObject* o);
    static void shapeTransform(const Collider& c, btTransform& out);
    // Between world space and a collider's shape space, as simulated.
    static Vec3 pointToShape(const Collider& c, const Vec3& p);
    static Vec3 directionToShape(const Collider& c, const Vec3& d);
    static Vec3 directionToWorld(const Collider& c, const Vec3& d);
    static btCollisionObject* bulletObjectOf(const Collider& c);

    // Query plumbing.
    bool triggersFor(QueryTriggers t) const;
    /// The filter of a public query: its layer mask and trigger choice.
    QueryFilter filterFor(uint32_t layerMask, QueryTriggers t) const;
    bool accepts(const Collider& c, const QueryFilter& f) const;
    std::optional<RaycastHit> rayClosest(const Vec3& origin, const Vec3& unitDir, float distance,
                                         const QueryFilter& f) const;
    void rayAll(const Vec3& origin, const Vec3& unitDir, float distance, const QueryFilter& f,
                std::vector<RaycastHit>& out) const;
    /// Sweeps `shape` from `from` to `to` (same rotation). With `startContacts`, colliders
    /// already touching at the start are hit at fraction 0 when the motion goes into them.
    std::optional<SweepHit> sweepClosest(const btConvexShape& shape, const btTransform& from,
                                         const btTransform& to, const QueryFilter& f,
                                         bool startContacts) const;
    void sweepAll(const btConvexShape& shape, const btTransform& from, const btTransform& to,
                  const QueryFilter& f, std::vector<SweepHit>& out) const;
    void overlap(const btConvexShape& shape, const btTransform& at, const Vec3& segA,
                 const Vec3& segB, float radius, const QueryFilter& f, bool firstOnly,
                 std::vector<Collider*>& out) const;
    RaycastHit makeHit(const SweepHit& s, float distance) const;
    /// Bullet's world, for the character controller's contact tests.
    btCollisionWorld& bulletWorld();
    /// A collider's own object was moved in Bullet: its bounds follow.
    void placeMoved(Collider& c);
    /// Gives the broadphase the bounds of `o` where it stands now: loose ones for a collider
    /// without a body (renewed only once it leaves them), Bullet's tight ones for bodies.
    void placeBounds(btCollisionObject* o);
    /// Bullet's tight bounds of `o` (a body's object, `owner` its ownerBody) where it stands now.
    void placeTight(btCollisionObject* o, Rigidbody* owner);
    /// Loose bounds of `o` (in the broadphase) from the tight box `lo`-`hi` of its shape.
    void placeLoose(btCollisionObject* o, btVector3 lo, btVector3 hi);
    /// placeLoose's usual answer, ahead of the call: the tight box `lo`-`hi` of a collider's
    /// own object, widened by Bullet's contact threshold, is of a size Bullet lets through and
    /// still inside the loose box `proxy` holds.
    static bool looseHolds(const btBroadphaseProxy* proxy, const btVector3& lo,
                           const btVector3& hi);
    /// placeLoose, or only the relink among the moving proxies where looseHolds answers.
    void placeMoved(btCollisionObject* o, btBroadphaseProxy* proxy, const btVector3& lo,
                    const btVector3& hi);
    /// A kinematic body whose colliders are all triggers (`b`: a body's object's ownerBody).
    static bool sensesOnly(const Rigidbody* b);
    /// Whether `c` (being placed as its own object) stays out of Bullet's world as a sensor:
    /// a sphere trigger riding a kinematic body, while sensors are kept apart.
    bool sensorRule(const Collider& c) const;
    /// Takes a collider's own object out of Bullet's world or the sensor list.
    void dropObject(Collider& c);
    void refreshSensorLayers();
    /// The layers of a Bullet object's colliders.
    static uint32_t layerBitsOf(const btCollisionObject* o);
    /// Between Bullet's collision detection and its solver, with every object where the
    /// detection saw it: the sensors' touches of the step, kept for collectContacts.
    void senseTriggers();
    /// Appends the touches of sensor `s` (its sphere's box `sLo`-`sHi`, meeting the layers
    /// `meets`, its contact hooks `hooks`) with the children of the body's compound, the
    /// step's target `target`, a pair the filter lets through.
    void senseBody(Collider& s, const SphereReach& sphere, uint32_t meets, uint32_t hooks,
                   const btVector3& sLo, const btVector3& sHi, size_t target);
    /// Notes a touch of sensor `s` (meeting the layers `meets`) with `c` (on `o`, its shape at
    /// `pose` inside the box `lo`-`hi`) when they touch; `sphere` settles what the box can,
    /// `hooks`: the contact hooks of both.
    void sensorTouches(Collider& s, const SphereReach& sphere, uint32_t meets, uint32_t hooks,
                       Collider& c, const btCollisionObject* o, const btTransform& pose,
                       int childIndex, const btVector3& lo, const btVector3& hi);
    /// A collider in this world with a shape, which a sensor can touch.
    bool usable(const Collider& c) const;
    /// Notes the touch of sensor `s` with `c` (`hooks`: the contact hooks of both).
    void noteSensed(Collider& s, Collider& c, uint32_t hooks);
    /// The exact test of sensor `s` against `c` (on `o`, its shape at `pose`).
    bool exactlyTouches(const Collider& s, const Collider& c, const btCollisionObject* o,
                        const btTransform& pose, int childIndex);
    /// The sensors a query sees: all of them when it may see any, else none.
    std::span<const btCollisionObject* const> sensorsFor(const QueryFilter& f) const;
    /// Loose bounds reach this far past the tight ones: m, and per metre of half size.
    static constexpr float kLooseMargin = 0.2f;
    static constexpr float kLooseMarginPerSize = 0.05f;
    /// Squared diagonal (m²) past which bounds go to Bullet's own check of runaway objects.
    static constexpr float kLooseBoundsLimit = 1e12f;
    Log& log() const;

    Engine& engine_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Contacts> contacts_;
    Vec3 gravity_ = kDefaultGravity;
    bool queriesHitTriggers_ = true;
    bool debugDraw_ = false;
    uint32_t layerMasks_[32];                    ///< per layer, the layers it collides with
    std::unordered_set<uint64_t> ignoredPairs_;  ///< collider serial pairs, lower serial first
    std::vector<Collider*> colliders_;
    /// The own objects of the colliders whose isSensor_ is set, in no order.
    std::vector<const btCollisionObject*> sensors_;
    uint32_t sensorLayers_ = 0;  ///< the layers of sensors_
    bool sensorsApart_ = true;
    std::vector<Rigidbody*> bodies_;
    std::vector<Joint*> joints_;
    std::vector<WheelCollider*> wheels_;
    std::vector<Rigidbody*> written_;  ///< scratch: bodies written back this step
    /// Scratch of a step's sync: the dynamic bodies' Bullet objects, which moved static
    /// colliders wake.
    std::vector<btCollisionObject*> wakeable_;
    /// Up to this many dynamic bodies, a moved collider tests their boxes one by one.
    static constexpr size_t kWakeScanLimit = 64;
    // Scratch for queries (the engine runs them on one thread).
    mutable std::vector<std::pair<const void*, float>> walkStack_;
    mutable std::vector<std::pair<uint64_t, Collider*>> overlapScratch_;
    uint64_t nextSerial_ = 1;
    int treeLeavesOptimized_ = 0;  ///< size of Bullet's tree of resting objects when last rebuilt
    int64_t treeRebuiltAt_ = 0;    ///< the step of that rebuild
    PhysicsTimings timings_;
};

}  // namespace engine
