/*
 * Checks overlapSphereAmong against overlapSphere, whose result, cut down to the candidates,
 * serves as the reference for both content and order. The fixture builds a random layout from a
 * seed, steps the world once, then changes some colliders without a further step, so the queries
 * also meet state that the last step did not see. The first test runs many random queries on each
 * layout and empties the scene before the next. The second uses three placed boxes to pin down
 * ties and refused input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// Random worlds of every kind of collider the broadphase walk meets in its own way: static
/// shapes, triggers, a mesh, bodies with one child and with several, riders and sensors on
/// kinematic bodies, objects switched off, colliders disabled, statics moved since the last
/// step; mirrored pairs give equal distances.
class OverlapAmongTest : public PhysicsTestWorld {
protected:
    // Pointers to the layout's colliders, which the scene's objects own. They dangle once those
    // objects are destroyed, so the list is cleared before each build.
    std::vector<Collider*> all;

    // A random point in a flat slab: an extent of 15 gives x and z within 15 but y within 4.5,
    // which keeps colliders close enough for spheres to meet several.
    Vec3 spot(std::mt19937& rng, float extent) {
        std::uniform_real_distribution<float> d(-extent, extent);
        return {d(rng), d(rng) * 0.3f, d(rng)};
    }

    // Kinds 0 to 2 are primitives and anything else is a mesh, so a caller that wants no mesh
    // passes its kind modulo 3.
    Collider& add(std::mt19937& rng, GameObject& g, int kind) {
        std::uniform_real_distribution<float> size(0.2f, 3);
        switch (kind) {
            case 0: {
                auto& b = g.addComponent<BoxCollider>();
                b.setSize({size(rng), size(rng), size(rng)});
                return b;
            }
            case 1: {
                auto& s = g.addComponent<SphereCollider>();
                s.setRadius(size(rng) * 0.5f);
                return s;
            }
            case 2: {
                auto& c = g.addComponent<CapsuleCollider>();
                c.setRadius(size(rng) * 0.3f);
                c.setHeight(size(rng) * 2);
                return c;
            }
            default: {
                auto& m = g.addComponent<MeshCollider>();
                const float s = size(rng);
                // Two triangles that share the edge from vertex 0 to vertex 2.
                m.setMesh({{-s, 0, -s}, {s, 0, -s}, {0, s, s}, {0, 0, s}}, {0, 1, 2, 0, 2, 3});
                return m;
            }
        }
    }

    void build(unsigned seed) {
        std::mt19937 rng(seed);
        std::uniform_int_distribution<int> kind(0, 3), roll(0, 9);
        std::uniform_real_distribution<float> angle(0, 360), scale(0.5f, 2);
        for (int i = 0; i < 30; ++i) {
            GameObject& g = object("Static", spot(rng, 15));
            g.transform().setRotation(Quat::euler(angle(rng), angle(rng), angle(rng)));
            if (roll(rng) < 3) g.transform().setLocalScale({scale(rng), scale(rng), scale(rng)});
            // About one static in five goes on layer 4, the layer that the masked queries ask for.
            g.setLayer(roll(rng) < 2 ? 4 : 0);
            Collider& c = add(rng, g, kind(rng));
            if (roll(rng) < 2 && c.shapeKind() != ColliderShape::Mesh) c.setIsTrigger(true);
            all.push_back(&c);
            if (roll(rng) == 0) {  // its mirror image: the same distance from the origin
                GameObject& m = object("Mirror", -g.transform().position());
                m.transform().setRotation(g.transform().rotation());
                auto& b = m.addComponent<BoxCollider>();
                b.setSize(Vec3::one());
                all.push_back(&b);
                auto& b2 = g.addComponent<BoxCollider>();
                b2.setSize(Vec3::one());
                all.push_back(&b2);
            }
        }
        for (int i = 0; i < 6; ++i) {
            GameObject& g = object("Body", spot(rng, 12));
            auto& rb = g.addComponent<Rigidbody>();
            rb.setIsKinematic(roll(rng) < 6);
            // One to three parts: a roll of 7 gives 1 + 7 % 3 = 2. With the sense sphere added
            // below, a body has two to four child colliders.
            const int children = 1 + roll(rng) % 3;
            for (int k = 0; k < children; ++k) {
                GameObject& part = object("Part", g.transform().position() + spot(rng, 1.5f), &g);
                all.push_back(&add(rng, part, kind(rng) % 3));
            }
            GameObject& sense = object("Sense", g.transform().position(), &g);
            auto& s = sense.addComponent<SphereCollider>();
            s.setRadius(1 + scale(rng));
            s.setIsTrigger(true);  // a sensor when the body is kinematic
            all.push_back(&s);
        }
        // Brings the layout into the physics world before the changes below. No step follows them,
        // so both queries must cope with them as they stand.
        step();
        for (Collider* c : all) {
            // One roll decides all three cases, so a collider draws at most one change, each with
            // a chance of one in ten. A 2 drawn by a collider on a body changes nothing.
            const int r = roll(rng);
            if (r == 0) c->gameObject().setActive(false);
            if (r == 1) c->setEnabled(false);
            if (r == 2 && !c->attachedRigidbody())  // moved by code after the step
                c->gameObject().transform().setPosition(spot(rng, 15));
        }
    }
};

TEST_F(OverlapAmongTest, FindsWhatTheWholeWorldSphereFindsAmongTheCandidatesInItsOrder) {
    size_t hits = 0;  // over all queries: the layouts must give the queries work
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        all.clear();
        build(seed);
        // Seeded apart from build's generator, so the queries do not replay the draws that placed
        // the colliders.
        std::mt19937 rng(seed * 7919u);
        std::uniform_int_distribution<int> roll(0, 9);
        std::uniform_real_distribution<float> radius(0, 12);
        for (int q = 0; q < 25; ++q) {
            std::vector<Collider*> candidates;
            for (Collider* c : all)
                if (roll(rng) < 7) candidates.push_back(c);
            // Shuffled so that an answer left in the candidates' order would fail the comparison.
            std::shuffle(candidates.begin(), candidates.end(), rng);
            const Vec3 centre = spot(rng, 12);
            // The first query of each layout has radius 0, the smallest that is accepted: it finds
            // only colliders that hold or touch the centre.
            const float r = q == 0 ? 0.0f : radius(rng);
            const uint32_t mask = roll(rng) < 3 ? 1u << 4 : PhysicsWorld::kAllLayers;
            const QueryTriggers triggers =
                roll(rng) < 3 ? QueryTriggers::Ignore : QueryTriggers::UseGlobal;
            // Filtering keeps overlapSphere's order, so comparing the vectors checks the order as
            // well as the members.
            std::vector<Collider*> expected;
            for (Collider* c : world.overlapSphere(centre, r, mask, triggers))
                if (std::find(candidates.begin(), candidates.end(), c) != candidates.end())
                    expected.push_back(c);
            EXPECT_EQ(world.overlapSphereAmong(candidates, centre, r, mask, triggers), expected)
                << "query " << q;
            hits += expected.size();
        }
        Scene& scene = *engine.activeScene();  // the next layout starts empty
        for (size_t i = 0; i < scene.rootCount(); ++i)
            engine.destroy(*scene.root(i));
        step();
        // Ends the test here if a collider outlives its layout, rather than carrying it into the
        // next seed.
        ASSERT_EQ(world.colliderCount(), 0u);
    }
    // There are 40 * 25 = 1000 queries, so they must average more than two hits; empty answers on
    // both sides would otherwise agree and prove nothing.
    EXPECT_GT(hits, 2000u);
}

// Left and Right mirror each other about the query's centre, so their distances tie and the serial
// decides: Left was created first. The candidates name Right first, so input order cannot yield
// the expected answer.
TEST_F(OverlapAmongTest, EqualDistancesKeepCreationOrderAndRefusedInputsFindNothing) {
    BoxCollider& left = box("Left", {-3, 0, 0});
    BoxCollider& right = box("Right", {3, 0, 0});
    BoxCollider& near = box("Near", {0, 0, 1.5f});
    const std::vector<Collider*> candidates{&right, &near, &left};
    EXPECT_EQ(world.overlapSphereAmong(candidates, Vec3::zero(), 3),
              (std::vector<Collider*>{&near, &left, &right}));
    // A negative radius and a centre that is not finite are turned away before any candidate is
    // looked at; an empty candidate list simply leaves nothing to test.
    EXPECT_TRUE(world.overlapSphereAmong(candidates, Vec3::zero(), -1).empty());
    EXPECT_TRUE(world.overlapSphereAmong(candidates, {mathf::kInfinity, 0, 0}, 3).empty());
    EXPECT_TRUE(world.overlapSphereAmong({}, Vec3::zero(), 3).empty());
}

}  // namespace
}  // namespace engine
