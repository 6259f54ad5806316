// A sphere's sweep at a box worked out in the box's own frame, without Bullet's general
// sweep: a sure miss first, then Bullet's conservative advancement with the exact gap between
// a point and the box's rounded core, so that a hit lands where Bullet's sweep lands (edges
// and corners included) at a small part of its cost. Internal to engine/physics.
#pragma once

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <LinearMath/btTransform.h>

namespace engine {

class SphereBoxCast {
public:
    enum class Answer { Unknown, Miss, Hit };

    /// Bullet's sweep stops advancing once the gap is under this, m.
    static constexpr btScalar kTolerance = btScalar(0.001);
    /// Bullet's sweep gives up after this many steps.
    static constexpr int kMaxSteps = 64;
    /// Bullet's closest points take support points of the box this close together as one, m
    /// (its simplex solver's 1e-4 on the squared distance), so on a box whose core is not
    /// longer than this on some axis, its sweep lands up to that far off the box's surface.
    static constexpr btScalar kMergedPoints = btScalar(0.01);

    /// A sphere of `radius` whose centre moves from `from` by `path` (world), at `box` placed
    /// at `at` (kept by reference: it must outlive the cast).
    SphereBoxCast(btScalar radius, const btBoxShape& box, const btTransform& at,
                  const btVector3& from, const btVector3& path);

    /// True only where the path stays clear of the box grown by the radius and by more than
    /// the sweep's tolerance, so Bullet's sweep finds no hit either. False for NaN.
    bool misses() const;

    /// The sweep's hit (fraction of the path, point on the box and its outward normal, both in
    /// the world) or its miss, taken step by step as Bullet takes it. Unknown where Bullet's
    /// sweep must decide: NaN, a box without a core, a start within the tolerance or with the
    /// centre inside the core, more steps than Bullet allows, and a box too small for Bullet's
    /// own sweep to be exact (`kMergedPoints`): its answer there is kept as it stands.
    Answer advance(btScalar& fraction, btVector3& point, btVector3& normal) const;

private:
    const btTransform& at_;
    btVector3 core_;   ///< half extents of the box less its margin (which rounds it)
    btVector3 start_;  ///< the centre at the start, in the box's frame
    btVector3 path_;   ///< in the box's frame
    btScalar margin_;  ///< the box's rounding, m
    btScalar reach_;   ///< margin plus radius: the gap's offset from the core
    bool sound_;       ///< everything finite and a core of some size on every axis
    bool exact_;       ///< the core is long enough on every axis for Bullet's sweep to be exact
};

}  // namespace engine
