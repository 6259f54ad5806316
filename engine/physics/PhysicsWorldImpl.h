// The Bullet objects and contact bookkeeping a PhysicsWorld owns, shared by its sources.
// Internal to engine/physics.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ConvexTriangleAlgorithm.h"
#include "engine/physics/FilteredDynamicsWorld.h"
#include "engine/physics/FourBoxes.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/PairKeyOrder.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SensedPairRenewal.h"
#include "engine/physics/SpherePrimitiveAlgorithm.h"

namespace engine {

/// What the user pointer of a Bullet object is, in its user index.
inline constexpr int kObjectCollider = 1;  ///< a Collider's own object
inline constexpr int kObjectBody = 2;      ///< a Rigidbody's compound body
/// A Rigidbody's compound body with a single collider, which the user pointer names (so
/// that queries reach it in one step).
inline constexpr int kObjectSoleChild = 3;

struct PhysicsWorld::Impl {
    explicit Impl(PhysicsWorld& owner);

    btDefaultCollisionConfiguration config;
    SpherePrimitiveAlgorithm::CreateFunc spherePrimitive;  ///< outlives the dispatcher
    ConvexTriangleAlgorithm::CreateFunc convexTriangle;    ///< outlives the dispatcher
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    PairFilter filter;
    FilteredDynamicsWorld world;
};

struct PhysicsWorld::Contacts {
    /// Two colliders touching in one step; `a` has the lower serial. A collider leaving the
    /// world takes its pairs with it (purgePairs), so plain pointers stay valid.
    struct Pair {
        uint64_t key = 0;
        Collider* a = nullptr;
        Collider* b = nullptr;
        bool trigger = false;
        bool awake = false;  ///< a side of it moved this step (sleeping pairs get no stay)
        int8_t stays = -1;   ///< whether a stay reaches anyone, when known already (else -1)
        /// Its points, for the step that found it: the runs [firstRun, endRun) of `runs`.
        uint32_t firstRun = 0, endRun = 0;
    };
    /// One touching manifold point of a step, before the points are grouped into pairs. Its
    /// contact point is read from Bullet's only for the events that carry it.
    struct Touch {
        uint64_t key;
        Collider *a, *b;
        bool trigger, awake;
        const btManifoldPoint* point;  ///< Bullet's, until the step's pass ends; null: a trigger
        int8_t stays = -1;             ///< as Pair::stays
        bool flipped = false;          ///< Bullet's body 0 is `b`
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        Ref<Collider> a, b;
        Vec3 relativeVelocity;             ///< b's minus a's
        std::vector<ContactPoint> points;  ///< as `a` sees them
    };

    /// The last step's pairs in key order: Bullet's, and the sensors' (which are `sensedPairs`
    /// as they stand unless `prevSensedOwn`).
    std::vector<Pair> prevBullet, prevSensed;
    bool prevSensedOwn = false;
    /// Ends the pairs of `c` (leaving the world) without an exit.
    void purge(const Collider& c);
    std::vector<Event> events;
    std::vector<Touch> touches;  ///< scratch
    /// Scratch: consecutive touches of one key (a manifold's points mostly share theirs).
    struct Run {
        uint64_t key;
        uint32_t first, count;
        bool awake;  ///< any of its touches
    };
    std::vector<Run> runs;
    PairKeyScratch runOrder;      ///< scratch of the runs' sort
    std::vector<Run> sortedRuns;  ///< scratch of the runs' sort
    /// A manifold with points whose objects both slept at the last collectContacts.
    struct Resting {
        const btPersistentManifold* manifold;
        int count;  ///< its points then
        bool operator==(const Resting&) const = default;
    };
    /// The resting manifolds of the last collectContacts in Bullet's order. Their touches lead
    /// `touches`, their runs are `restingRuns`: while no step tests them (both sides asleep
    /// through Bullet's detection) and no collider's pairs change, the next one finds them the
    /// same and takes them from there.
    std::vector<Resting> resting;
    std::vector<Run> restingRuns;
    uint32_t restingTouches = 0;
    /// `resting` and its touches still hold; cleared wherever a collider's Bullet objects, body
    /// or trigger flag change, pairs are purged or prepareContacts may have changed points.
    bool restingHeld = false;
    std::vector<Resting> restingNow;  ///< scratch: this step's resting manifolds
    std::vector<Touch> awakeTouches;  ///< scratch: this step's touches of the other manifolds
    /// The sensors' touches of the step under way, found before the solver, taken by
    /// collectContacts.
    std::vector<Touch> sensed;
    /// The last step's sensors' touches as found, and their pairs in key order: a step that
    /// finds the same keys (and stays) in the same order has the same pairs.
    std::vector<Touch> lastSensed;
    std::vector<Pair> sensedPairs;
    std::vector<uint32_t> sensedStays;  ///< the places in `sensedPairs` of those that take stays
    /// The sensors' pairs of a step from the last step's, with those entered and ended (empty
    /// after a step that renewed none).
    using SensedRenewal = SensedPairRenewal<Touch, Pair>;
    SensedRenewal sensedRenewal;
    PairKeyScratch sensedOrder;       ///< scratch of the sensors' touches' sort
    std::vector<Touch> sortedSensed;  ///< scratch of the sensors' touches' sort
    std::vector<Pair> bulletPairs;    ///< scratch: the pairs of Bullet's touches, in key order
    /// Scratch of senseTriggers: the boxes of the Bullet objects the sensors may meet, in the
    /// world's order.
    struct Target {
        btVector3 lo, hi;
        const btCollisionObject* object;
        const Collider* collider;  ///< its own collider, or null for a body's compound
        const Rigidbody* body;     ///< the body it rides or is, if any
        uint32_t layers;           ///< of its colliders
        bool sensor;               ///< another sensor
        uint32_t hooks;            ///< its own collider's (hooksOf), else 0
        bool holds;                ///< the box holds its shape where it stands now
        /// Its own collider is in this world with a shape: one the sensors can touch.
        bool usable;
        bool primitive;  ///< its own collider's shape is one SphereReach may settle
        /// A body's compound: its children in `children`, [firstChild, endChild), found when
        /// a sensor first comes near it in the step (firstChild kUnknown until then).
        uint32_t firstChild = kUnknown, endChild = 0;
        static constexpr uint32_t kUnknown = ~0u;
    };
    /// A child of a body's compound as the sensors meet it in a step.
    struct Child {
        btTransform pose;
        btVector3 lo, hi;  ///< its shape's box at `pose`
        Collider* collider;
        uint32_t hooks;  ///< hooksOf its collider
        int index;       ///< in the compound
    };
    std::vector<Child> children;  ///< scratch of senseTriggers
    std::vector<Target> targets;
    /// The targets' boxes and layers four by four, for the test of a sensor against all.
    struct TargetBlock {
        FourBoxes boxes;
        alignas(16) uint32_t layers[4] = {};  ///< 0 past the last target
        /// Bit i: target i is a collider of its own, usable, not a sensor, whose shape
        /// SphereReach may settle from its box, which holds it.
        int plain = 0;
    };
    std::vector<TargetBlock> targetBlocks;
    std::vector<Ref<Component>> receivers;  ///< scratch of the delivery
    /// Which pairs meet or which points a compound's pair keeps may have changed since the
    /// last prepareContacts (layers, ignored pairs): it then looks at resting manifolds too.
    bool rulesChanged = true;
};

/// Bullet's setAabb of `proxy` with the box it already has, in fewer steps: the proxy stays
/// (or, from the resting set, becomes) one of the moving ones, the tree and pairs unchanged.
void keepMoving(btDbvtBroadphase& bp, btDbvtProxy* proxy, btDispatcher* dispatcher);

/// The key of a collider pair: both serials, the lower one first.
inline uint64_t pairKey(uint64_t s1, uint64_t s2) {
    return s1 < s2 ? (s1 << 32) | s2 : (s2 << 32) | s1;
}

}  // namespace engine
