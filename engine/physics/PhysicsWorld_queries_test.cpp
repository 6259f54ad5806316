/*
 * Tests the physics world's spatial queries: rays, lines, sphere and capsule casts, overlaps,
 * checks and the surface lookup. The fixtures fill a scene through helpers such as `box`, `sphere`
 * and `object`, then ask `world` and compare the collider and distance that come back. Three
 * sources give the expected answers: hand-worked numbers for a fixed row of boxes, a brute-force
 * search over scattered spheres, and a second kind of cast run over the same path. googletest
 * builds a new fixture for each test, so a moved box or a changed world setting does not reach the
 * next one. An object moved after its creation is seen at its new place only once `syncTransforms`
 * has run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// Along +Z from the origin: a trigger at z = 3, boxes at z = 5 (layer 4), 10 (layer 5) and
/// 15 (the ignore-raycast layer), each 1 m.
class QueryTest : public PhysicsTestWorld {
protected:
    BoxCollider* trigger;
    BoxCollider* first;
    BoxCollider* second;
    BoxCollider* hidden;

    // A 1 m box reaches 0.5 m either side of its centre, so a ray from the origin enters these at
    // 2.5, 4.5, 9.5 and 14.5. The distances expected in the tests below follow from that, as does
    // the order of hits. Moving or resizing a box here changes many of them.
    QueryTest() {
        trigger = &box("Trigger", {0, 0, 3});
        trigger->setIsTrigger(true);
        first = &box("First", {0, 0, 5}, Vec3::one(), 4);
        second = &box("Second", {0, 0, 10}, Vec3::one(), 5);
        hidden = &box("Hidden", {0, 0, 15}, Vec3::one(), PhysicsWorld::kIgnoreRaycastLayer);
        first->gameObject().setTag("Metal");
    }
    // `layer` must be 0 to 31, since a wider shift of a 32-bit value is undefined.
    static uint32_t bit(int layer) { return 1u << layer; }
};

// A ray from inside a body passes that body's own colliders, wherever along it they are, and
// meets what raycastAll lists first among the others.
TEST_F(QueryTest, RaycastPastSkipsTheOwnersCollidersOnly) {
    // Child positions are world positions here, so the chest spans z = 0.7 to 1.3 and the arm 3.7
    // to 4.3. The arm therefore lies in front of `first`, at 4.5, and a query that skipped only
    // the nearest owned collider would stop at it.
    GameObject& body = object("Body", {0, 0, 0.5f});
    object("Chest", {0, 0, 1}, &body).addComponent<SphereCollider>().setRadius(0.3f);
    object("Arm", {0, 0, 4}, &body).addComponent<SphereCollider>().setRadius(0.3f);
    GameObject& other = object("Other", {0, 0, 20});
    other.addComponent<SphereCollider>().setRadius(0.3f);
    struct Case {
        const GameObject* own;
        Vec3 from;
        uint32_t layers;
        const char* expected;  ///< null: nothing
    };
    // The last two cases swap the owner. With `other` as owner, a ray from z = 12 has nothing left
    // to meet on layer 0, while one from the origin meets the chest at 0.7, because the body's
    // colliders are now ordinary ones.
    const Case cases[] = {
        {&body, Vec3::zero(), PhysicsWorld::kAllLayers, "First"},
        {&body, Vec3::zero(), bit(0), "Other"},  // the arm lies before it
        {&body, {0, 0, 12}, bit(0), "Other"},
        {&other, {0, 0, 12}, bit(0), nullptr},
        {&other, Vec3::zero(), bit(0), "Chest"},
    };
    for (const Case& c : cases) {
        const GameObject& own = *c.own;
        const auto hit =
            world.raycastPast(own, c.from, Vec3::forward(), 30, c.layers, QueryTriggers::Ignore);
        std::optional<RaycastHit> firstOther;
        // The reference answer relies on raycastAll being sorted by distance: the first hit
        // outside the owner is then the nearest. In the fourth case the collider sits on the owner
        // itself, so `isChildOf` has to count an object as its own child for the two answers to
        // agree.
        for (const RaycastHit& h :
             world.raycastAll(c.from, Vec3::forward(), 30, c.layers, QueryTriggers::Ignore))
            if (!h.gameObject->isChildOf(own)) {
                firstOther = h;
                break;
            }
        ASSERT_EQ(bool(hit), c.expected != nullptr) << c.expected;
        ASSERT_EQ(bool(firstOther), bool(hit));
        // Both results are known to be empty or full together by now, so past this line either can
        // be dereferenced.
        if (!hit) continue;
        EXPECT_EQ(hit->gameObject->name(), c.expected);
        EXPECT_EQ(hit->collider, firstOther->collider);
        EXPECT_FLOAT_EQ(hit->distance, firstOther->distance);
    }
}

TEST_F(QueryTest, RaycastFindsTheNearestAndNamesIt) {
    // The direction is three units long, yet the distance below is still 2.5 in metres, not a
    // fraction of the vector.
    auto hit = world.raycast(Vec3::zero(), Vec3::forward() * 3);  // length does not matter
    // ASSERT leaves the test on failure, which keeps the lines below from dereferencing an empty
    // result. EXPECT would carry on into them.
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, trigger);  // triggers count unless asked otherwise
    EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
    hit = world.raycast(Vec3::zero(), Vec3::forward(), mathf::kInfinity,
                        PhysicsWorld::kDefaultRaycastLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, first);
    EXPECT_EQ(hit->gameObject, &first->gameObject());
    // The fixture's boxes have no Rigidbody, so a hit on one names none.
    // CompoundChildrenAreSeparateHits covers the other case.
    EXPECT_EQ(hit->rigidbody, nullptr);
    EXPECT_EQ(hit->layer, 4);
    EXPECT_EQ(hit->tag, "Metal");
    EXPECT_NEAR(hit->distance, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->point.z, 4.5f, 1e-4f);
    EXPECT_NEAR(hit->normal.z, -1, 1e-4f);
    // The world setting decides only for queries that leave the trigger argument at its default.
    // The second query below passes Collide and still meets the trigger while the setting is off.
    world.setQueriesHitTriggers(false);
    EXPECT_EQ(world.raycast(Vec3::zero(), Vec3::forward())->collider, first);
    EXPECT_EQ(world
                  .raycast(Vec3::zero(), Vec3::forward(), 100, PhysicsWorld::kAllLayers,
                           QueryTriggers::Collide)
                  ->collider,
              trigger);
}

TEST_F(QueryTest, MasksDistancesAndTheIgnoreRaycastLayer) {
    struct Case {
        const char* what;
        float distance;
        uint32_t mask;
        const Collider* expected;
    };
    // Triggers are ignored throughout, or the one at 2.5 would answer first for masks that hold
    // its layer. In the second case layers 0, 4 and 5 are taken out, so `hidden` is the one box
    // left that could be hit, and a null result shows that the default mask leaves its layer out.
    // The two lengths, 4.4 and 4.6, lie either side of the front face of `first` at 4.5.
    const Case cases[] = {
        {"mask skips layer 4", 100, bit(5), second},
        {"default mask skips layer 2", 100,
         PhysicsWorld::kDefaultRaycastLayers & ~(bit(0) | bit(4) | bit(5)), nullptr},
        {"an explicit mask sees layer 2", 100, bit(PhysicsWorld::kIgnoreRaycastLayer), hidden},
        {"too short", 4.4f, PhysicsWorld::kDefaultRaycastLayers, nullptr},
        {"just long enough", 4.6f, PhysicsWorld::kDefaultRaycastLayers, first},
        {"infinite", mathf::kInfinity, bit(5), second},
        {"negative finds nothing", -1, PhysicsWorld::kAllLayers, nullptr},
        {"NaN finds nothing", std::nanf(""), PhysicsWorld::kAllLayers, nullptr},
    };
    for (const Case& c : cases) {
        auto hit =
            world.raycast(Vec3::zero(), Vec3::forward(), c.distance, c.mask, QueryTriggers::Ignore);
        EXPECT_EQ(hit ? hit->collider : nullptr, c.expected) << c.what;
    }
}

TEST_F(QueryTest, RaycastAllIsSortedWithTiesInCreationOrder) {
    // The twin is created after `hidden` but is expected before it: distance sorts first, and
    // creation order settles only equal distances.
    BoxCollider& twin = box("Twin", {0, 0, 10}, Vec3::one(), 5);  // same place as `second`
    auto hits = world.raycastAll(Vec3::zero(), Vec3::forward(), 100, PhysicsWorld::kAllLayers);
    ASSERT_EQ(hits.size(), 5u);
    EXPECT_EQ(hits[0].collider, trigger);
    EXPECT_EQ(hits[1].collider, first);
    EXPECT_EQ(hits[2].collider, second);
    EXPECT_EQ(hits[3].collider, &twin);
    EXPECT_EQ(hits[4].collider, hidden);
    EXPECT_FLOAT_EQ(hits[2].distance, hits[3].distance);
    // The default layers drop `hidden` and Ignore drops the trigger, which leaves `first`,
    // `second` and the twin.
    EXPECT_EQ(world
                  .raycastAll(Vec3::zero(), Vec3::forward(), 100,
                              PhysicsWorld::kDefaultRaycastLayers, QueryTriggers::Ignore)
                  .size(),
              3u);
}

// Bullet's rule, kept: a ray that starts inside a collider does not report it.
TEST_F(QueryTest, ARayFromInsideAColliderSkipsIt) {
    // The start is the centre of `first`, so the next box ahead is `second`.
    auto hit = world.raycast({0, 0, 5}, Vec3::forward(), 100, PhysicsWorld::kAllLayers,
                             QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    auto all = world.raycastAll({0, 0, 5}, Vec3::forward(), 100, PhysicsWorld::kAllLayers);
    ASSERT_FALSE(all.empty());
    EXPECT_EQ(all.front().collider, second);
}

TEST_F(QueryTest, ZeroOrNaNDirectionFindsNothingWithALogLine) {
    EXPECT_FALSE(world.raycast(Vec3::zero(), Vec3::zero()));
    EXPECT_TRUE(engine.log().contains("zero or NaN direction"));
    // Without this, the line logged by the raycast above would satisfy the second check too,
    // whatever the later calls did.
    engine.log().clear();
    // One NaN component is enough to spoil the direction, even though the other two are usable
    // numbers.
    EXPECT_TRUE(world.raycastAll(Vec3::zero(), {std::nanf(""), 0, 1}).empty());
    EXPECT_FALSE(world.sphereCast(Vec3::zero(), 0.5f, Vec3::zero()));
    EXPECT_FALSE(world.capsuleCast({0, 0, 0}, {0, 1, 0}, 0.5f, Vec3::zero()));
    EXPECT_TRUE(engine.log().contains("zero or NaN direction"));
    EXPECT_FALSE(world.linecast(Vec3::zero(), Vec3::zero()));
}

TEST_F(QueryTest, Linecast) {
    EXPECT_FALSE(
        world.linecast({0, 0, 0}, {0, 0, 4}, PhysicsWorld::kAllLayers, QueryTriggers::Ignore));
    // Runs backwards from z = 12, so it meets the far face of `second` at 10.5, after 1.5 m.
    // `hidden` lies behind the start.
    auto hit =
        world.linecast({0, 0, 12}, {0, 0, 0}, PhysicsWorld::kAllLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    EXPECT_NEAR(hit->distance, 1.5f, 1e-4f);
}

TEST_F(QueryTest, SphereAndCapsuleCasts) {
    // The sphere's centre travels 0.3 above the box's top edge, at y = 0.5. With radius 0.5 they
    // touch when the centre is still sqrt(0.25 - 0.09) = 0.4 short of the front face, so the
    // distance is about 4.1 and the contact point is on the edge.
    auto hit = world.sphereCast({0, 0.8f, 0}, 0.5f, Vec3::forward(), 100,
                                PhysicsWorld::kDefaultRaycastLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(hit);  // above the ray line, but the sphere still grazes the box
    EXPECT_EQ(hit->collider, first);
    EXPECT_LT(hit->distance, 4.5f);
    EXPECT_GT(hit->point.y, 0.4f);
    hit = world.sphereCast({0, 0, 0}, 0.5f, Vec3::forward(), 100, bit(5));
    ASSERT_TRUE(hit);
    // A cast reports how far the centre travels, not how far away the surface is, so the radius
    // comes off the 9.5.
    EXPECT_NEAR(hit->distance, 9.5f - 0.5f, 0.01f);
    EXPECT_NEAR(hit->normal.z, -1, 0.01f);
    // A sphere that overlaps a collider at its start does not report it.
    hit = world.sphereCast({0, 0, 4.8f}, 0.5f, Vec3::forward(), 100, bit(4) | bit(5));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, second);
    EXPECT_EQ(
        world.sphereCastAll({0, 0, 0}, 0.5f, Vec3::forward(), 100, PhysicsWorld::kAllLayers).size(),
        4u);

    // The capsule lies across the path, along X, and its straight middle meets the box: 4.5 less
    // the radius of 0.25.
    auto cap = world.capsuleCast({-2, 0, 0}, {2, 0, 0}, 0.25f, Vec3::forward(), 100,
                                 PhysicsWorld::kDefaultRaycastLayers, QueryTriggers::Ignore);
    ASSERT_TRUE(cap);
    EXPECT_EQ(cap->collider, first);
    EXPECT_NEAR(cap->distance, 4.25f, 0.01f);
}

TEST_F(QueryTest, OverlapSphereOrderMaskAndTriggers) {
    // Two colliders at the same distance (a tie) and one nearer.
    BoxCollider& left = box("Left", {-3, 0, 5});
    BoxCollider& right = box("Right", {3, 0, 5});
    // Results come nearest first, measured from the sphere's centre to the collider's surface. The
    // trigger ends at z = 3.5, so it is 1.5 away; the side boxes start at x = 2.5 and -2.5.
    // `second` begins 4.5 away, outside the radius of 3.
    std::vector<Collider*> found = world.overlapSphere({0, 0, 5}, 3);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0], first);    // centre inside: distance 0
    EXPECT_EQ(found[1], trigger);  // 1.5 away
    EXPECT_EQ(found[2], &left);    // 2.5 each, in creation order
    EXPECT_EQ(found[3], &right);
    found = world.overlapSphere({0, 0, 5}, 3, PhysicsWorld::kAllLayers, QueryTriggers::Ignore);
    EXPECT_EQ(found.size(), 3u);
    found = world.overlapSphere({0, 0, 5}, 3, bit(4));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], first);
    // Overlaps use every layer by default, checks the raycast layers.
    EXPECT_EQ(world.overlapSphere({0, 0, 15}, 0.1f).size(), 1u);
    // The same sphere found `hidden` one line above. Only the default layer mask differs, so
    // swapping an overlap for a check can change the answer unless the mask is passed.
    EXPECT_FALSE(world.checkSphere({0, 0, 15}, 0.1f));
    EXPECT_TRUE(world.checkSphere({0, 0, 15}, 0.1f, bit(PhysicsWorld::kIgnoreRaycastLayer)));
    EXPECT_FALSE(world.checkSphere({0, 5, 0}, 1));
    // A negative radius gives an empty list, although the centre is inside `first`.
    EXPECT_TRUE(world.overlapSphere({0, 0, 5}, -1).empty());
}

TEST_F(QueryTest, OverlapCapsuleAndCheckCapsule) {
    // With its rounded ends the capsule spans z = 3.8 to 11.2, which takes in both boxes and stays
    // clear of `hidden` at 14.5.
    std::vector<Collider*> found = world.overlapCapsule(
        {0, 0, 4}, {0, 0, 11}, 0.2f, PhysicsWorld::kAllLayers, QueryTriggers::Ignore);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], first);
    EXPECT_EQ(found[1], second);
    // The tip reaches x = 0.7 - 0.25 = 0.45, inside the box's side at 0.5. In the next line it
    // stops at 0.75 and misses.
    EXPECT_TRUE(world.checkCapsule({2, 0, 5}, {0.7f, 0, 5}, 0.25f));
    EXPECT_FALSE(world.checkCapsule({2, 0, 5}, {1, 0, 5}, 0.25f));
}

// Children of a body are found one by one, each naming the body.
TEST_F(QueryTest, CompoundChildrenAreSeparateHits) {
    GameObject& car = object("Car", {0, 0, -10});
    GameObject& hood = object("Hood", {0, 0, -9}, &car);
    hood.setLayer(7);
    auto& hoodBox = hood.addComponent<BoxCollider>();
    auto& body = car.addComponent<BoxCollider>();
    // The Rigidbody is added after both colliders, so it has to take up the ones already on the
    // object and its child for the hit below to name it.
    auto& rb = car.addComponent<Rigidbody>();
    rb.setIsKinematic(true);
    auto hit = world.raycast({0, 0, -20}, Vec3::forward());
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &body);
    EXPECT_EQ(hit->rigidbody, &rb);
    // The child keeps its own layer inside the compound: with only layer 7 asked for, the ray goes
    // through the car's box, which is in front, and stops at the hood.
    hit = world.raycast({0, 0, -20}, Vec3::forward(), 100, bit(7));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, &hoodBox);
    EXPECT_EQ(hit->gameObject, &hood);
    // The car's box ends and the hood's begins at z = -9.5, so a small sphere there touches both.
    // A compound found as one shape would give 1.
    EXPECT_EQ(world.overlapSphere({0, 0, -9.5f}, 0.1f).size(), 2u);
}

TEST_F(QueryTest, QueriesSeeMovedObjectsAfterASync) {
    first->transform().setPosition({0, 0, 20});
    // The box has moved, but queries still use the last synced pose, with its front face at 4.5.
    // After the sync it is at 20 - 0.5 = 19.5.
    EXPECT_EQ(world.raycast(Vec3::zero(), Vec3::forward(), 100, bit(4))->collider, first);
    EXPECT_NEAR(world.raycast(Vec3::zero(), Vec3::forward(), 100, bit(4))->distance, 4.5f, 1e-4f);
    world.syncTransforms();
    EXPECT_NEAR(world.raycast(Vec3::zero(), Vec3::forward(), 100, bit(4))->distance, 19.5f, 1e-4f);
}

/// 150 spheres scattered through a 40 m cube, every third on a kinematic body, so that both
/// broadphase trees are deep; rays and sphere casts through it are checked against the
/// nearest sphere worked out one by one.
class ScatteredSpheresTest : public PhysicsTestWorld {
protected:
    // Centre and radius are kept apart from the collider so that `nearest` can work without asking
    // the physics world, whose answers it checks.
    struct Ball {
        SphereCollider* collider;
        Vec3 centre;
        float radius;
    };
    std::vector<Ball> balls;

    ScatteredSpheresTest() {
        // The seed is fixed, so the same scene is built on each run and a failure can be repeated.
        uint32_t seed = 12345;
        auto next = [&] {
            // Unsigned overflow wraps, which the generator depends on. The low 8 bits are dropped
            // because they repeat soonest, and the 24 left fit a float exactly, giving a value
            // from 0 up to but not including 1.
            seed = seed * 1664525u + 1013904223u;
            return float(seed >> 8) / float(1u << 24);
        };
        for (int i = 0; i < 150; ++i) {
            // Braces make the three calls run left to right. In parentheses their order would be
            // up to the compiler, and the scene could differ between builds.
            const Vec3 at{next() * 40 - 20, next() * 40 - 20, next() * 40 - 20};
            const float r = 0.2f + next();
            SphereCollider& s = sphere("Ball", at, r);
            if (i % 3 == 0) s.gameObject().addComponent<Rigidbody>().setIsKinematic(true);
            balls.push_back({&s, at, r});
        }
        // Two balls touching the axes exactly, for rays along an axis and on a box's face.
        for (const Vec3& at : {Vec3{3, 0, 0}, Vec3{0, 0.5f, -7}}) {
            SphereCollider& s = sphere("Ball", at, 0.5f);
            balls.push_back({&s, at, 0.5f});
        }
        // Kinematic bodies are not moved by gravity, so the centres stored in `balls` still hold
        // after the step.
        step();
    }

    /// The sphere a ray from `o` along the unit `d` enters first within `reach`, for a
    /// query sphere of `radius`; null when none (spheres around `o` are entered at 0).
    const Ball* nearest(const Vec3& o, const Vec3& d, float reach, float radius,
                        float& distance) const {
        const Ball* best = nullptr;
        for (const Ball& b : balls) {
            // Sweeping a sphere against a ball is the same as sending a point at a ball grown by
            // the sphere's radius, so one formula serves rays and sphere casts.
            const float r = b.radius + radius;
            const Vec3 m = o - b.centre;
            // With `d` of unit length, the entry distance t solves t*t + 2*half*t + c = 0. For a
            // ray from x = -25 along +X and the ball of radius 0.5 at x = 3, c = 784 - 0.25, half
            // = -28 and disc = 0.25, so t = 28 - 0.5 = 27.5.
            const float c = m.sqrLength() - r * r;
            const float half = Vec3::dot(m, d);
            const float disc = half * half - c;
            // `c > 0` means the start is outside the ball. It then misses if the ball lies behind
            // (`half > 0`) or the line passes beside it (`disc < 0`). This also keeps a negative
            // number out of the square root below.
            if (c > 0 && (half > 0 || disc < 0)) continue;
            const float t = c > 0 ? -half - std::sqrt(disc) : 0;
            // `distance` is read only once `best` is set, so the caller's value does not matter.
            // On a tie the earlier ball stays.
            if (t > reach || (best && t >= distance)) continue;
            best = &b;
            distance = t;
        }
        return best;
    }
};

TEST_F(ScatteredSpheresTest, RaysAndSphereCastsFindTheNearestBall) {
    std::vector<std::pair<Vec3, Vec3>> rays = {
        {{-25, 0, 0}, Vec3::right()},      // along an axis, through the ball at x = 3
        {{3.4f, -25, 0}, Vec3::up()},      // along an axis, off the ball's centre
        {{0, 0.9f, 25}, Vec3::back()},     // through the top of the ball at z = -7
        {{-25, -25, -25}, Vec3::one()},    // the diagonal
        {{25, 0, 0}, {-1, 1e-39f, 0}},     // a direction whose inverse overflows
        {{0, 0, 0}, {1e-39f, 1e-39f, 1}},  // two of them
    };
    uint32_t seed = 99;
    auto next = [&] {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    };
    // Starts reach 25 m out on each axis, beyond the 20 m where the ball centres end, so some rays
    // begin among the balls and others outside them.
    for (int i = 0; i < 200; ++i)
        rays.push_back({{next() * 25, next() * 25, next() * 25}, {next(), next(), next()}});
    for (float radius : {0.0f, 0.3f}) {
        for (const auto& [o, direction] : rays) {
            // A random direction can come out almost zero, and normalising it would magnify
            // rounding errors or divide by zero.
            if (direction.sqrLength() < 1e-6f) continue;
            const Vec3 d = direction.normalized();
            SCOPED_TRACE(::testing::Message()
                         << "from " << o.x << " " << o.y << " " << o.z << " along " << d.x << " "
                         << d.y << " " << d.z << " radius " << radius);
            float expected = 0;
            const Ball* want = nearest(o, d, 60, radius, expected);
            // `nearest` gives 0 for a start inside a ball, and no later ball can beat that.
            if (want && expected == 0) continue;  // starts inside: each query has its own rule
            const auto hit =
                radius > 0 ? world.sphereCast(o, radius, d, 60) : world.raycast(o, d, 60);
            ASSERT_EQ(bool(hit), want != nullptr);
            if (!hit) continue;
            EXPECT_EQ(hit->collider, want->collider);
            EXPECT_NEAR(hit->distance, expected, 2e-3f);
        }
    }
}

// A sphere cast meets a box as Bullet's general sweep does (a capsule of no length is swept
// by it), whichever way it finds the hit: faces head-on and at a slant, a turned and a
// scaled box, thin boxes with small rounded corners, edges and corners, a start just clear
// of the box, paths that end short, graze or lead away.
TEST(SphereCastTest, MeetsABoxAsTheGeneralSweepDoes) {
    struct Case {
        const char* what;
        Vec3 boxAt, boxSize, boxTurn, scale;
        Vec3 from, direction;
        float radius, reach;
    };
    // Most boxes are placed so that the contact can be worked out. In "over the face, onto the
    // edge" the sphere starts above the top, but by the time it is low enough to touch, at y =
    // 1.2, it has drifted to x = 1.1, past the edge at 1. In "beside the edge, onto the face" it
    // starts outside at 1.5 and is back at x = 0.65 when y = 1.3, so it lands flat.
    const Case cases[] = {
        {"down onto the top",
         {0, -0.5f, 0},
         {10, 1, 10},
         {},
         {1, 1, 1},
         {1, 2, -2},
         {0, -1, 0},
         0.3f,
         5},
        {"ground probe",
         {0, -0.5f, 0},
         {100, 1, 100},
         {},
         {1, 1, 1},
         {3, 0.9f, 4},
         {0, -1, 0},
         0.35f,
         1.2f},
        {"slanting at a face",
         {0, 0, 5},
         {2, 2, 1},
         {},
         {1, 1, 1},
         {0.3f, 0.2f, 0},
         {0.1f, -0.05f, 1},
         0.4f,
         10},
        {"turned box",
         {2, 1, 3},
         {1, 2, 3},
         {20, 35, -10},
         {1, 1, 1},
         {2, 6, 3},
         {0.05f, -1, 0.1f},
         0.25f,
         8},
        {"scaled box",
         {0, 0, 0},
         {1, 1, 1},
         {0, 15, 0},
         {3, 0.5f, 2},
         {0.5f, 0.2f, -6},
         {0, 0, 1},
         0.2f,
         10},
        {"thin slab",
         {0, 0, 0},
         {4, 0.05f, 4},
         {5, 0, 0},
         {1, 1, 1},
         {0, 1, 0},
         {0.2f, -1, 0.1f},
         0.1f,
         3},
        {"at an edge", {0, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {1.2f, 3, 0}, {0, -1, 0}, 0.3f, 5},
        {"at a corner", {0, 0, 0}, {2, 2, 2}, {}, {1, 1, 1}, {-3, 3, -3}, {1, -1, 1}, 0.3f, 8},
        {"over the face, onto the edge",
         {0, 0, 0},
         {2, 2, 2},
         {},
         {1, 1, 1},
         {0.7f, 2, 0},
         {0.5f, -1, 0},
         0.2f,
         5},
        {"beside the edge, onto the face",
         {0, 0, 0},
         {2, 2, 2},
         {},
         {1, 1, 1},
         {1.5f, 3, 0},
         {-1, -2, 0},
         0.3f,
         5},
        {"just clear at the start",
         {0, -0.5f, 0},
         {10, 1, 10},
         {},
         {1, 1, 1},
         {0, 0.3005f, 0},
         {0, -1, 0},
         0.3f,
         2},
        {"ends short",
         {0, -0.5f, 0},
         {10, 1, 10},
         {},
         {1, 1, 1},
         {0, 2, 0},
         {0, -1, 0},
         0.3f,
         1.5f},
        {"moving away", {0, -0.5f, 0}, {10, 1, 10}, {}, {1, 1, 1}, {0, 1, 0}, {0, 1, 0}, 0.3f, 5},
        {"along the face",
         {0, -0.5f, 0},
         {10, 1, 10},
         {},
         {1, 1, 1},
         {-8, 0.5f, 0},
         {1, 0, 0},
         0.3f,
         16},
        {"from below",
         {0, 4, 0},
         {3, 0.5f, 3},
         {},
         {1, 1, 1},
         {0.5f, 0, 0.5f},
         {0, 1, 0},
         0.3f,
         10},
        {"far from the origin",
         {500, 20, -300},
         {6, 1, 6},
         {0, 40, 0},
         {1, 1, 1},
         {501, 23, -299},
         {0, -1, 0.02f},
         0.4f,
         6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new engine for each case leaves one box in the world, so no other collider can answer
        // the cast.
        Engine engine;
        engine.log().setEcho(false);
        auto& world = engine.addSystem<PhysicsWorld>(engine);
        GameObject& g = engine.createObject("Box");
        g.transform().setPosition(c.boxAt);
        g.transform().setRotation(Quat::euler(c.boxTurn));
        g.transform().setLocalScale(c.scale);
        auto& box = g.addComponent<BoxCollider>();
        box.setSize(c.boxSize);
        // Puts the pose and scale set above into the physics world before the casts read it.
        world.syncTransforms();
        const auto closed = world.sphereCast(c.from, c.radius, c.direction, c.reach);
        const auto general = world.capsuleCast(c.from, c.from, c.radius, c.direction, c.reach);
        // The two casts are held against each other, not against a fixed outcome. A case where
        // both miss, such as "ends short" (1.7 m needed, 1.5 allowed), has no contact to compare
        // and passes here.
        ASSERT_EQ(bool(closed), bool(general));
        if (!closed) continue;
        EXPECT_EQ(closed->collider, &box);
        EXPECT_NEAR(closed->distance, general->distance, 2e-4f);
        // Compares the length of the difference, so one check bounds the error in all three
        // components.
        EXPECT_NEAR((closed->point - general->point).length(), 0, 2e-4f);
        EXPECT_NEAR((closed->normal - general->normal).length(), 0, 1e-4f);
    }
}

TEST_F(QueryTest, SurfaceUnderAPoint) {
    BoxCollider& ground = floor();
    ground.gameObject().setTag("Dirt");
    PhysicsMaterial mud;
    mud.name = "Mud";
    ground.setMaterial(mud);
    // The point is far from the row of boxes on the Z axis, so the floor is the only surface
    // there. The result carries the tag of the collider's object and the material's name.
    auto s = world.surfaceAt({30, 0, 30});
    ASSERT_TRUE(s);
    EXPECT_EQ(s->tag, "Dirt");
    EXPECT_EQ(s->material, "Mud");
    EXPECT_EQ(s->collider, &ground);
    EXPECT_FALSE(world.surfaceAt({30, 5, 30}));  // too high above it
}

}  // namespace
}  // namespace engine
