#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

/// A yard of figures among crates: each figure a capsule with turned, scaled and offset box
/// limbs and a head under it, some riding a kinematic body (compound children), some on
/// layers of their own, one limb a trigger; the crates turned and scaled. Seeded rays, many
/// from inside a figure as a sight ray starts, are compared with the list of every hit.
class RayYardTest : public PhysicsTestWorld {
protected:
    static constexpr int kFigures = 12;
    static constexpr int kLimbLayer = 6;
    std::vector<GameObject*> figures;
    std::vector<Collider*> props;  ///< the crates and barrels
    uint32_t seed = 2024;

    float next() {  // in [-1, 1)
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    }
    Vec3 nextVec(float scale) { return Vec3{next(), next(), next()} * scale; }

    RayYardTest() {
        for (int i = 0; i < kFigures; ++i) {
            GameObject& root = object("Figure", {next() * 8, 0, next() * 8});
            root.transform().setEulerAngles({0, next() * 180, 0});
            auto& body = root.addComponent<CapsuleCollider>();
            body.setRadius(0.35f);
            body.setHeight(1.8f);
            body.setCenter({0, 0.9f, 0});
            GameObject* parent = &root;
            for (int k = 0; k < 6; ++k) {
                // Limbs hang from one another, so the figure's tree is a few levels deep.
                GameObject& limb = object("Limb", root.transform().position(), parent);
                limb.transform().setLocalPosition(
                    Vec3{next() * 0.4f, 0.3f + next() * 0.3f, next() * 0.4f});
                limb.transform().setLocalEulerAngles(nextVec(90));
                limb.transform().setLocalScale(Vec3{1, 1, 1} + nextVec(0.4f));
                if (k % 2 == 0) limb.setLayer(kLimbLayer);
                auto& b = limb.addComponent<BoxCollider>();
                b.setSize(Vec3{0.15f, 0.3f, 0.15f} + nextVec(0.05f) * 0.5f +
                          Vec3{0.05f, 0.05f, 0.05f});
                b.setCenter(nextVec(0.05f));
                if (i == 3 && k == 1) b.setIsTrigger(true);
                parent = k == 2 ? &root : &limb;
            }
            GameObject& head =
                object("Head", root.transform().position() + Vec3{0, 1.7f, 0}, &root);
            head.addComponent<SphereCollider>().setRadius(0.15f + 0.05f * next());
            if (i % 3 == 0) root.addComponent<Rigidbody>().setIsKinematic(true);
            figures.push_back(&root);
        }
        for (int i = 0; i < 20; ++i) {
            BoxCollider& crate = box("Crate", {next() * 12, next() * 2, next() * 12},
                                     Vec3{1.2f, 1.2f, 1.2f} + nextVec(0.8f));
            crate.transform().setEulerAngles(nextVec(180));
            crate.transform().setLocalScale(Vec3{1, 1, 1} + nextVec(0.5f));
            props.push_back(&crate);
        }
        for (int i = 0; i < 6; ++i)
            props.push_back(&sphere("Barrel", {next() * 12, 0.5f, next() * 12}, 0.4f));
        step();
    }

    /// What raycastAll lists first among the colliders not under `own` (none: null).
    std::optional<RaycastHit> firstPast(const GameObject* own, const Vec3& from, const Vec3& d,
                                        uint32_t layers, QueryTriggers triggers) const {
        for (const RaycastHit& h : world.raycastAll(from, d, 40, layers, triggers))
            if (!own || !h.gameObject->isChildOf(*own)) return h;
        return std::nullopt;
    }
};

/// The same collider, distance, point and normal, to the bit.
void expectSameHit(const RaycastHit& got, const RaycastHit& want) {
    EXPECT_EQ(got.collider, want.collider);
    EXPECT_EQ(got.distance, want.distance);
    EXPECT_EQ(got.point, want.point);
    EXPECT_EQ(got.normal, want.normal);
}

// The closest ray, past a figure or not, meets the same collider as the list of every hit
// does first, at the same distance, point and normal to the bit.
TEST_F(RayYardTest, TheClosestHitIsTheFirstOfAllHits) {
    struct Filter {
        uint32_t layers;
        QueryTriggers triggers;
    };
    const Filter filters[] = {
        {PhysicsWorld::kAllLayers, QueryTriggers::Ignore},
        {PhysicsWorld::kAllLayers, QueryTriggers::Collide},
        {PhysicsWorld::kAllLayers & ~(1u << kLimbLayer), QueryTriggers::Ignore},
    };
    int hits = 0, checked = 0, ownFirst = 0;
    for (int i = 0; i < 400; ++i) {
        GameObject& own = *figures[size_t(i) % figures.size()];
        // Half the rays start at the figure's eye, inside its own parts; the rest anywhere.
        const Vec3 from = i % 2 == 0 ? own.transform().position() + Vec3{0, 1.2f, 0} + nextVec(0.6f)
                                     : nextVec(14);
        const Vec3 to = i % 4 == 0
                            ? figures[size_t(i * 7 + 3) % figures.size()]->transform().position() +
                                  Vec3{0, 1 + next(), 0}
                            : nextVec(14);
        if ((to - from).sqrLength() < 1e-4f) continue;
        const Vec3 d = (to - from).normalized();
        for (const Filter& f : filters) {
            for (const GameObject* past :
                 {static_cast<const GameObject*>(&own), static_cast<const GameObject*>(nullptr)}) {
                SCOPED_TRACE(::testing::Message() << "ray " << i << " layers " << f.layers
                                                  << " past " << (past ? "its figure" : "nothing"));
                const std::optional<RaycastHit> got =
                    past ? world.raycastPast(*past, from, d, 40, f.layers, f.triggers)
                         : world.raycast(from, d, 40, f.layers, f.triggers);
                const std::optional<RaycastHit> want =
                    firstPast(past, from, d, f.layers, f.triggers);
                ++checked;
                if (past && want) {
                    const auto any = firstPast(nullptr, from, d, f.layers, f.triggers);
                    ownFirst += any && any->gameObject->isChildOf(*past);
                }
                ASSERT_EQ(bool(got), bool(want));
                if (!got) continue;
                ++hits;
                expectSameHit(*got, *want);
            }
        }
    }
    // Many rays meet something, some do not, and many pass their figure's parts first.
    EXPECT_GT(hits, checked / 5);
    EXPECT_LT(hits, checked);
    EXPECT_GT(ownFirst, checked / 40);
}

// Rays aimed at the very edges of the shapes (box corners, the outermost points of balls and
// capsules), just inside and just outside them, from near and far: the closest ray finds what
// the list of every hit finds first, so no shortcut that turns a collider away early loses a
// grazing hit.
TEST_F(RayYardTest, GrazingRaysFindWhatTheListFinds) {
    std::vector<Collider*> colliders = props;
    for (GameObject* f : figures)
        for (Collider* c : f->getComponentsInChildren<Collider>())
            colliders.push_back(c);
    int rays = 0, hits = 0;
    for (size_t i = 0; i < colliders.size(); ++i) {
        std::vector<Vec3> points;
        std::vector<int> indices;
        colliders[i]->appendTriangles(points, indices);
        const Vec3 centre = colliders[i]->worldCenter();
        for (size_t k = 0; k < points.size(); k += 3) {
            // The surface point, a hair outside it, and a hair inside it.
            const Vec3 out = points[k] - centre;
            const float nudge = k % 2 == 0 ? 1e-5f : -1e-5f;
            for (const Vec3& aim : {points[k], points[k] + out * nudge}) {
                const Vec3 from = centre + nextVec(1).normalized() * (k % 4 < 2 ? 3.0f : 25.0f);
                if ((aim - from).sqrLength() < 1e-4f) continue;
                const Vec3 d = (aim - from).normalized();
                SCOPED_TRACE(::testing::Message() << "collider " << i << " point " << k);
                const auto got =
                    world.raycast(from, d, 40, PhysicsWorld::kAllLayers, QueryTriggers::Collide);
                const auto want =
                    firstPast(nullptr, from, d, PhysicsWorld::kAllLayers, QueryTriggers::Collide);
                ++rays;
                ASSERT_EQ(bool(got), bool(want));
                if (!got) continue;
                ++hits;
                expectSameHit(*got, *want);
            }
        }
    }
    EXPECT_GT(rays, 1000);
    EXPECT_GT(hits, rays / 2);
}

}  // namespace
}  // namespace engine
