/*
 * Builds one scene in two Bullet worlds, steps them in lockstep and requires bit-equal transforms
 * and velocities, with equal hit fractions and manifold counts, after each step. Bodies are
 * compared by index, so `build` has to add them in the same order to both: floor at 0, wall at 1,
 * the thrown bodies from 2, the kinematic box last. The final positions then show that the scene
 * held both cases, bodies stopped by a sweep and bodies that passed through the wall without one.
 */
#include "engine/physics/PredictiveContactsWorld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "engine/physics/BulletTwinWorld.h"

namespace engine {
namespace {

// Stricter than ==: +0 and -0 differ, and the unused fourth float of each vector counts too.
bool sameBits(const btTransform& a, const btTransform& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool sameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

using World = BulletTwinWorld<PredictiveContactsWorld>;

/// A floor, a thin wall ahead, and fast small bodies thrown at it: convex ones that sweep
/// (Bullet's predictive contacts hold them at the wall), compounds of one child at the body's
/// origin and of two, which never sweep, and a kinematic box swinging through them.
void build(World& w) {
    w.body(w.shape<btBoxShape>(btVector3(50, 0.5f, 50)), 0, btVector3(0, -0.5f, 0));
    // Only 0.02 thick, spanning z 5.99 to 6.01, so a fast body can be on one side before a step
    // and on the other after it.
    w.body(w.shape<btBoxShape>(btVector3(6, 4, 0.01f)), 0, btVector3(0, 4, 6));
    for (int i = 0; i < 15; ++i) {
        btCollisionShape* s = nullptr;
        switch (i % 5) {
            case 0:
                s = &w.shape<btBoxShape>(btVector3(0.01f, 0.025f, 0.01f));
                break;
            case 1:
                s = &w.shape<btSphereShape>(0.03f);
                break;
            case 2: {
                auto& c = w.shape<btCompoundShape>(false, 0);
                c.addChildShape(btTransform::getIdentity(),
                                &w.shape<btBoxShape>(btVector3(0.01f, 0.025f, 0.01f)));
                s = &c;
                break;
            }
            case 3: {
                auto& c = w.shape<btCompoundShape>(false, 0);
                auto& child = w.shape<btSphereShape>(0.02f);
                c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.03f, 0)),
                                &child);
                c.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, -0.03f, 0)),
                                &child);
                s = &c;
                break;
            }
            default:
                s = &w.shape<btCapsuleShape>(0.015f, 0.04f);
        }
        // x runs from -5 to 4.8 in steps of 0.7, within the wall's half width of 6, so all of them
        // fly towards it.
        btRigidBody& b = w.body(*s, 0.02f, btVector3(float(i) * 0.7f - 5, 0.5f + float(i % 3), 0));
        // Half of them fast enough to pass the wall within a step.
        b.setLinearVelocity(btVector3(0, 2, i % 2 ? 90.0f : 4.0f + float(i)));
        b.setAngularVelocity(btVector3(float(i), 3, -2));
        b.setCcdMotionThreshold(0.01f);
        b.setCcdSweptSphereRadius(0.008f);
    }
    btRigidBody& swing =
        w.body(w.shape<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)), 0, btVector3(0, 0.6f, 3));
    swing.setCollisionFlags(swing.getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
    // Keeps the box from falling asleep, as it is moved by hand at each step.
    swing.setActivationState(DISABLE_DEACTIVATION);
}

TEST(PredictiveContactsWorld, StepsAsBulletsOwnWorldDoes) {
    World bullet(false), lighter(true);
    build(bullet);
    build(lighter);
    ASSERT_EQ(bullet.bodies.size(), lighter.bodies.size());
    const size_t swing = bullet.bodies.size() - 1;
    for (int step = 0; step < 300; ++step) {
        const btTransform t(btQuaternion(btVector3(0, 1, 0), float(step) * 0.05f),
                            btVector3(std::sin(float(step) * 0.1f) * 4, 0.6f, 3));
        for (World* w : {&bullet, &lighter}) {
            w->bodies[swing]->setWorldTransform(t);
            // With zero substeps Bullet takes the given time as one variable step, so each call is
            // exactly one step of 1/60 in both worlds.
            w->world->stepSimulation(1.0f / 60, 0, 1.0f / 60);
        }
        for (size_t i = 0; i < bullet.bodies.size(); ++i) {
            const btRigidBody &x = *bullet.bodies[i], &y = *lighter.bodies[i];
            ASSERT_TRUE(sameBits(x.getWorldTransform(), y.getWorldTransform()))
                << "body " << i << " at step " << step;
            ASSERT_TRUE(sameBits(x.getLinearVelocity(), y.getLinearVelocity()))
                << "body " << i << " at step " << step;
            ASSERT_TRUE(sameBits(x.getAngularVelocity(), y.getAngularVelocity()))
                << "body " << i << " at step " << step;
            ASSERT_EQ(x.getHitFraction(), y.getHitFraction()) << "body " << i;
        }
        ASSERT_EQ(bullet.dispatcher.getNumManifolds(), lighter.dispatcher.getNumManifolds())
            << "at step " << step;
    }
    // The fast convex bodies met the wall (their sweeps worked); the fast compounds, which
    // never sweep, went through it.
    for (int i = 1; i < 15; i += 2) {
        // The 2 skips the floor and the wall. Of the odd bodies, 3, 7 and 13 are compounds; 1, 5,
        // 9 and 11 are convex.
        const float z = lighter.bodies[size_t(2 + i)]->getWorldTransform().getOrigin().z();
        if (i % 5 == 2 || i % 5 == 3)
            EXPECT_GT(z, 6.0f) << "body " << i;
        else
            EXPECT_LT(z, 6.0f) << "body " << i;
    }
}

}  // namespace
}  // namespace engine
