#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

bool sameBits(const Vec3& a, const Vec3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// An animated rig without a body: chains of bones, each with a box, capsule or sphere (some
/// triggers, some off centre, some centred so that a turn in place leaves the origin alone).
/// Each step a seeded script moves some bones and writes the others' poses again unchanged,
/// as an animation holding a bone still does; the twin world gets the same script without the
/// unchanged writes. Whatever the sync places from a pose written again must be what it
/// placed there before: every query finds the same, bit for bit.
struct Rig {
    static constexpr int kChains = 4;
    static constexpr int kBones = 4;

    Engine engine;
    PhysicsWorld& world;
    std::vector<GameObject*> bones;
    std::vector<Collider*> colliders;
    std::vector<BoxCollider*> boxes;

    Rig() : world(engine.addSystem<PhysicsWorld>(engine)) {
        engine.log().setEcho(false);
        for (int c = 0; c < kChains; ++c) {
            GameObject* parent = &engine.createObject("Root");
            parent->transform().setPosition({float(c) * 3 - 4.5f, 1, 0});
            for (int b = 0; b < kBones; ++b) {
                GameObject& bone = engine.createObject("Bone", parent);
                bone.transform().setLocalPosition({0, 0.6f, 0});
                const int kind = (c + b) % 4;
                if (kind == 0 || kind == 3) {
                    auto& box = bone.addComponent<BoxCollider>();
                    box.setSize({0.3f, 0.5f, 0.2f});
                    if (kind == 3) box.setCenter({0.1f, 0.2f, 0});
                    boxes.push_back(&box);
                    colliders.push_back(&box);
                } else if (kind == 1) {
                    auto& cap = bone.addComponent<CapsuleCollider>();
                    cap.setRadius(0.15f);
                    cap.setHeight(0.6f);
                    cap.setCenter({0, 0.25f, 0.05f});
                    colliders.push_back(&cap);
                } else {
                    auto& ball = bone.addComponent<SphereCollider>();
                    ball.setRadius(0.2f);
                    colliders.push_back(&ball);
                }
                if (b == 2 && c % 2 == 0) colliders.back()->setIsTrigger(true);
                bones.push_back(&bone);
                parent = &bone;
            }
        }
    }
};

/// What a step does to one bone.
enum class Move { Rewrite, Shift, Turn, Flip, Resize, Count };

struct Script {
    uint32_t seed;
    float next() {  // in [-1, 1)
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24) * 2 - 1;
    }
};

/// One step of the script on both rigs; `twin` skips the unchanged writes.
void play(Rig& rig, Rig& twin, Script& s, int rewriteShare) {
    for (size_t i = 0; i < rig.bones.size(); ++i) {
        Transform& a = rig.bones[i]->transform();
        Transform& b = twin.bones[i]->transform();
        const float roll = s.next();
        Move m = Move::Rewrite;
        if (roll * 50 + 50 >= float(rewriteShare))
            m = Move(int((s.next() * 0.5f + 0.5f) * float(int(Move::Count) - 1)) + 1);
        switch (m) {
            case Move::Rewrite:
                // (setLocalRotation normalises: written again, a rotation may change bits.)
                a.setLocalPosition(a.localPosition());
                break;
            case Move::Shift: {
                const Vec3 p = a.localPosition() + Vec3{s.next(), s.next(), s.next()} * 0.05f;
                a.setLocalPosition(p);
                b.setLocalPosition(p);
                break;
            }
            case Move::Turn: {
                const Quat q = a.localRotation() * Quat::euler({s.next() * 20, s.next() * 20, 0});
                a.setLocalRotation(q);
                b.setLocalRotation(q);
                break;
            }
            case Move::Flip: {
                // The same turn from other bits: written through to Bullet as a change.
                const Quat q = a.localRotation();
                const Quat minus{-q.x, -q.y, -q.z, -q.w};
                a.setLocalRotation(minus);
                b.setLocalRotation(minus);
                break;
            }
            case Move::Resize:
                // A new shape while the pose is written again unchanged.
                for (BoxCollider* box : rig.boxes)
                    if (&box->gameObject() == rig.bones[i]) {
                        const Vec3 size = box->size() * (1 + s.next() * 0.2f);
                        box->setSize(size);
                        for (BoxCollider* other : twin.boxes)
                            if (&other->gameObject() == twin.bones[i]) other->setSize(size);
                    }
                a.setLocalPosition(a.localPosition());
                break;
            case Move::Count:
                break;
        }
    }
}

void expectSameHits(const std::vector<RaycastHit>& a, const std::vector<RaycastHit>& b,
                    const Rig& rig, const Rig& twin) {
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        const auto slot = [](const Rig& r, const Collider* c) {
            for (size_t k = 0; k < r.colliders.size(); ++k)
                if (r.colliders[k] == c) return int(k);
            return -1;
        };
        EXPECT_EQ(slot(rig, a[i].collider), slot(twin, b[i].collider));
        EXPECT_TRUE(sameBits(a[i].point, b[i].point));
        EXPECT_TRUE(sameBits(a[i].normal, b[i].normal));
        EXPECT_EQ(std::memcmp(&a[i].distance, &b[i].distance, sizeof(float)), 0);
    }
}

struct SyncCase {
    const char* name;
    uint32_t seed;
    int rewriteShare;  ///< % of bones written again unchanged each step
    int steps;
};

void PrintTo(const SyncCase& c, std::ostream* os) {
    *os << c.name;
}

class HeldPoseSync : public ::testing::TestWithParam<SyncCase> {};

TEST_P(HeldPoseSync, PoseWrittenAgainPlacesWhatTheLastSyncPlaced) {
    const SyncCase& c = GetParam();
    Rig rig, twin;
    Script script{c.seed};
    Script rays{c.seed + 7};
    for (int step = 0; step < c.steps; ++step) {
        play(rig, twin, script, c.rewriteShare);
        rig.engine.frame(0.02f);
        twin.engine.frame(0.02f);
        // Rays through every collider from seeded points around it, all hits listed.
        for (size_t k = 0; k < rig.colliders.size(); ++k) {
            const Vec3 target = twin.colliders[k]->worldCenter();
            const Vec3 from = target + Vec3{rays.next(), rays.next(), rays.next()} * 3;
            const Vec3 dir = target - from;
            expectSameHits(rig.world.raycastAll(from, dir, 10, PhysicsWorld::kAllLayers,
                                                QueryTriggers::Collide),
                           twin.world.raycastAll(from, dir, 10, PhysicsWorld::kAllLayers,
                                                 QueryTriggers::Collide),
                           rig, twin);
            const auto a = rig.world.overlapSphere(target, 0.3f, PhysicsWorld::kAllLayers,
                                                   QueryTriggers::Collide);
            const auto b = twin.world.overlapSphere(target, 0.3f, PhysicsWorld::kAllLayers,
                                                    QueryTriggers::Collide);
            ASSERT_EQ(a.size(), b.size()) << "step " << step << " collider " << k;
        }
        if (HasFailure()) FAIL() << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, HeldPoseSync,
                         ::testing::Values(SyncCase{"MostlyHeld", 11, 80, 40},
                                           SyncCase{"HalfHeld", 12, 50, 40},
                                           SyncCase{"MostlyMoving", 13, 15, 40},
                                           SyncCase{"AllHeld", 14, 100, 10},
                                           SyncCase{"LongMix", 15, 60, 120}),
                         [](const auto& info) { return std::string(info.param.name); });

/// A body asleep on a bone that an animation writes again unchanged is woken as by any sync
/// of a moved collider.
class HeldPoseWake : public PhysicsTestWorld {};

TEST_F(HeldPoseWake, PoseWrittenAgainStillWakesWhatSleepsOnIt) {
    BoxCollider& ground = box("Ground", {0, -0.5f, 0}, {6, 1, 6});
    Rigidbody& crate = dynamicBox("Crate", {0, 0.5f, 0});
    step();
    Transform& t = ground.transform();
    t.setLocalPosition({0, -0.5f, 0.01f});  // moved once: the sync holds its box
    step(300);
    ASSERT_TRUE(crate.isSleeping());
    t.setLocalPosition(t.localPosition());
    step();
    EXPECT_FALSE(crate.isSleeping());
}

}  // namespace
}  // namespace engine
