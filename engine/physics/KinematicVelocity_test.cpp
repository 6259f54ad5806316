#include "engine/physics/KinematicVelocity.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>
#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace engine {
namespace {

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

/// A kinematic body as the physics world makes one: no motion state, no mass.
struct Twin {
    btSphereShape shape{0.5f};
    btRigidBody body{0, nullptr, &shape};
    Twin() {
        body.setCollisionFlags(body.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    }
};

struct MoveCase {
    const char* name;
    int stillSteps;  ///< of every four steps, those in which the body keeps its pose
    bool teleports;  ///< moves set both poses (code placing it), else the world pose alone
    bool replays;    ///< now and then both poses go back to those of the last step's start
};

class KinematicVelocityTest : public ::testing::TestWithParam<MoveCase> {};

// Bullet's own save on one body, the kept one on its twin: after every step both hold the same
// velocities, interpolated copies and poses, bit for bit, through moves, stills, steps of
// another length (none too) and velocities code set in between.
TEST_P(KinematicVelocityTest, MatchesBulletStepAfterStep) {
    const MoveCase& c = GetParam();
    std::mt19937 rng(uint32_t(c.stillSteps * 4 + c.teleports * 2 + c.replays));
    std::uniform_real_distribution<float> spread(-3, 3);
    Twin bullet, kept;
    KinematicVelocity velocity;
    const float steps[] = {1.0f / 60, 1.0f / 60, 1.0f / 60, 1.0f / 30, 0.0f};
    btTransform lastFrom = btTransform::getIdentity(), lastTo = btTransform::getIdentity();
    for (int step = 0; step < 2000; ++step) {
        if (int(rng() % 4) >= c.stillSteps) {
            btQuaternion q(spread(rng), spread(rng), spread(rng), spread(rng));
            if (rng() % 8 == 0) q = btQuaternion::getIdentity();
            const btTransform t(q.normalized(), btVector3(spread(rng), spread(rng), spread(rng)));
            for (Twin* b : {&bullet, &kept}) {
                b->body.setWorldTransform(t);
                if (c.teleports) b->body.setInterpolationWorldTransform(t);
            }
        }
        if (rng() % 16 == 0) {
            const btVector3 v(spread(rng), spread(rng), spread(rng));
            for (Twin* b : {&bullet, &kept}) {
                b->body.setLinearVelocity(v);
                b->body.setAngularVelocity(-v);
            }
        }
        if (c.replays && rng() % 3 == 0)
            for (Twin* b : {&bullet, &kept}) {
                b->body.setInterpolationWorldTransform(lastFrom);
                b->body.setWorldTransform(lastTo);
            }
        lastFrom = bullet.body.getInterpolationWorldTransform();
        lastTo = bullet.body.getWorldTransform();
        const float dt = steps[rng() % 5];
        bullet.body.saveKinematicState(dt);
        velocity.save(kept.body, dt);
        const btRigidBody &x = bullet.body, &y = kept.body;
        ASSERT_TRUE(sameBits(x.getLinearVelocity(), y.getLinearVelocity())) << "step " << step;
        ASSERT_TRUE(sameBits(x.getAngularVelocity(), y.getAngularVelocity())) << "step " << step;
        ASSERT_TRUE(
            sameBits(x.getInterpolationLinearVelocity(), y.getInterpolationLinearVelocity()))
            << "step " << step;
        ASSERT_TRUE(
            sameBits(x.getInterpolationAngularVelocity(), y.getInterpolationAngularVelocity()))
            << "step " << step;
        ASSERT_TRUE(
            sameBits(x.getInterpolationWorldTransform(), y.getInterpolationWorldTransform()))
            << "step " << step;
        ASSERT_TRUE(sameBits(x.getWorldTransform(), y.getWorldTransform())) << "step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Moves, KinematicVelocityTest,
                         ::testing::Values(MoveCase{"AlwaysMovedToATarget", 0, false, false},
                                           MoveCase{"PlacedOnceAFrame", 2, true, false},
                                           MoveCase{"MostlyStill", 3, true, false},
                                           MoveCase{"StillBetweenTargets", 2, false, false},
                                           MoveCase{"SameMoveAgain", 1, false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace engine
