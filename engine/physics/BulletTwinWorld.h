// Tests' twin worlds: Bullet's own discrete dynamics world, or one of the engine's worlds built
// on it (`Ours`), with the same bodies, so that a pass of ours can be held to Bullet's bit for
// bit. Owns what it adds; for tests of engine/physics only.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <memory>
#include <utility>
#include <vector>

namespace engine {

template <class Ours>
struct BulletTwinWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    std::unique_ptr<btDiscreteDynamicsWorld> world;
    std::vector<std::unique_ptr<btCollisionShape>> shapes;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btTypedConstraint>> joints;

    /// Ours, or Bullet's own.
    explicit BulletTwinWorld(bool ours) {
        if (ours)
            world = std::make_unique<Ours>(&dispatcher, &broadphase, &solver, &config);
        else
            world = std::make_unique<btDiscreteDynamicsWorld>(&dispatcher, &broadphase, &solver,
                                                              &config);
        world->setGravity(btVector3(0, -9.81f, 0));
    }
    ~BulletTwinWorld() {
        for (auto& j : joints)
            world->removeConstraint(j.get());
        for (auto& b : bodies)
            world->removeRigidBody(b.get());
    }
    BulletTwinWorld(const BulletTwinWorld&) = delete;
    BulletTwinWorld& operator=(const BulletTwinWorld&) = delete;

    template <class Shape, class... Args>
    Shape& shape(Args&&... args) {
        shapes.push_back(std::make_unique<Shape>(std::forward<Args>(args)...));
        return static_cast<Shape&>(*shapes.back());
    }
    /// A compound of `child` at `offset`.
    btCompoundShape& compound(btCollisionShape& child, const btVector3& offset = {0, 0, 0}) {
        auto& c = shape<btCompoundShape>(false, 0);
        c.addChildShape(btTransform(btQuaternion::getIdentity(), offset), &child);
        return c;
    }
    /// A body of `s` at `at`; static where `mass` is 0.
    btRigidBody& body(btCollisionShape& s, float mass, const btVector3& at) {
        btVector3 inertia(0, 0, 0);
        if (mass > 0) s.calculateLocalInertia(mass, inertia);
        bodies.push_back(std::make_unique<btRigidBody>(mass, nullptr, &s, inertia));
        btRigidBody& b = *bodies.back();
        b.setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
        world->addRigidBody(&b);
        return b;
    }
    void step() { world->stepSimulation(1.0f / 60, 0, 1.0f / 60); }
};

}  // namespace engine
