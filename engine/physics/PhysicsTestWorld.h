// A small engine with a physics world and helpers to build test scenes in a line; for the
// physics tests only.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

class PhysicsTestWorld : public ::testing::Test {
protected:
    static constexpr float kStep = 0.02f;  ///< s, the engine's default fixed step

    Engine engine;
    PhysicsWorld& world;

    PhysicsTestWorld() : world(engine.addSystem<PhysicsWorld>(engine)) {
        engine.log().setEcho(false);
    }

    /// One engine frame of exactly one fixed step.
    void step(int n = 1) {
        for (int i = 0; i < n; ++i)
            engine.frame(kStep);
    }

    GameObject& object(const char* name, const Vec3& pos, GameObject* parent = nullptr) {
        GameObject& g = engine.createObject(name, parent);
        g.transform().setPosition(pos);
        return g;
    }
    /// A static box collider of `size` centred at `pos`.
    BoxCollider& box(const char* name, const Vec3& pos, const Vec3& size = Vec3::one(),
                     int layer = 0) {
        GameObject& g = object(name, pos);
        g.setLayer(layer);
        auto& b = g.addComponent<BoxCollider>();
        b.setSize(size);
        return b;
    }
    SphereCollider& sphere(const char* name, const Vec3& pos, float radius = 0.5f) {
        auto& s = object(name, pos).addComponent<SphereCollider>();
        s.setRadius(radius);
        return s;
    }
    /// A dynamic body with a box collider.
    Rigidbody& dynamicBox(const char* name, const Vec3& pos, const Vec3& size = Vec3::one(),
                          float mass = 1) {
        GameObject& g = object(name, pos);
        g.addComponent<BoxCollider>().setSize(size);
        auto& rb = g.addComponent<Rigidbody>();
        rb.setMass(mass);
        return rb;
    }
    /// A 100 x 1 x 100 m static floor whose top is at y = 0.
    BoxCollider& floor() { return box("Floor", {0, -0.5f, 0}, {100, 1, 100}); }
};

}  // namespace engine
