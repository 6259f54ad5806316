/*
 * Checks the combine and clamping rules first as plain arithmetic, then by their effect in
 * simulated scenes. The arithmetic tests need no engine. The scene tests place colliders and
 * bodies with the fixture's helpers, set materials before the first step, run fixed steps of 0.02
 * s and judge the result by where the transforms end up.
 */
#include "engine/physics/PhysicsMaterial.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/PhysicsTestWorld.h"

namespace engine {
namespace {

using Combine = PhysicsMaterial::Combine;

TEST(PhysicsMaterialCombine, TheHigherRankingModeDecides) {
    struct Case {
        Combine a, b;
        float expected;  // for the values 0.2 and 0.8
    };
    const Case cases[] = {
        {Combine::Average, Combine::Average, 0.5f},   {Combine::Average, Combine::Minimum, 0.2f},
        {Combine::Multiply, Combine::Minimum, 0.16f}, {Combine::Maximum, Combine::Multiply, 0.8f},
        {Combine::Minimum, Combine::Maximum, 0.8f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(PhysicsMaterial::combine(0.2f, c.a, 0.8f, c.b), c.expected, 1e-6f);
        // Swapping the surfaces, each value with its own mode, must not change the result.
        EXPECT_NEAR(PhysicsMaterial::combine(0.8f, c.b, 0.2f, c.a), c.expected, 1e-6f);
    }
}

TEST(PhysicsMaterialCombine, ValuesAreClampedIntoRange) {
    PhysicsMaterial m;
    m.friction = -1;
    m.bounciness = std::nanf("");
    PhysicsMaterial s = m.sanitized();
    EXPECT_EQ(s.friction, 0);
    EXPECT_EQ(s.bounciness, 0);
    m.friction = std::nanf("");
    m.bounciness = 3;
    s = m.sanitized();
    EXPECT_EQ(s.friction, PhysicsMaterial::kDefaultFriction);
    EXPECT_EQ(s.bounciness, 1);
}

using MaterialTest = PhysicsTestWorld;

TEST_F(MaterialTest, BouncinessMakesABallBounce) {
    BoxCollider& ground = floor();
    PhysicsMaterial rubber;
    rubber.bounciness = 0.9f;
    // The floor keeps bounciness 0 and Average. Maximum outranks that and gives 0.9, where
    // averaging would give 0.45.
    rubber.bounceCombine = Combine::Maximum;
    SphereCollider& ball = sphere("Ball", {0, 3, 0}, 0.25f);
    ball.setMaterial(rubber);
    auto& rb = ball.gameObject().addComponent<Rigidbody>();
    SphereCollider& dead = sphere("Dead", {3, 3, 0}, 0.25f);
    dead.gameObject().addComponent<Rigidbody>();
    // The highest each reaches after first touching the floor.
    float highest = 0, deadHighest = 0;
    bool landed = false, deadLanded = false;
    // 120 steps of 0.02 s simulate 2.4 s.
    for (int i = 0; i < 120; ++i) {
        step();
        const float y = rb.transform().position().y, dy = dead.transform().position().y;
        // A resting ball's centre is at its radius, 0.25, so 0.3 leaves 5 cm of tolerance.
        landed |= y < 0.3f;
        deadLanded |= dy < 0.3f;
        // Heights count only after landing, or the starting height of 3 would pass as a bounce.
        if (landed) highest = std::max(highest, y);
        if (deadLanded) deadHighest = std::max(deadHighest, dy);
    }
    EXPECT_GT(highest, 1.5f);  // back up most of the 2.75 m it fell
    EXPECT_LT(deadHighest, 0.3f);
    (void)ground;
}

// tan 20° is 0.36. On a slope of friction 0.3, a box of 0.5 averages to 0.4 and holds; the
// same box multiplying gets 0.15 and slides, as does one of friction 0 taking the minimum.
TEST_F(MaterialTest, FrictionCombinesByMode) {
    GameObject& ramp = object("Ramp", Vec3::zero());
    // The tilt is about x, so boxes spaced along x start equally high and slide side by side.
    ramp.transform().setRotation(Quat::euler(-20, 0, 0));
    auto& slope = ramp.addComponent<BoxCollider>();
    slope.setSize({20, 0.5f, 20});
    PhysicsMaterial rough;
    rough.friction = 0.3f;
    slope.setMaterial(rough);
    struct Case {
        const char* name;
        float friction;
        Combine mode;
        bool holds;
    };
    const Case cases[] = {{"Average", 0.5f, Combine::Average, true},
                          {"Multiply", 0.5f, Combine::Multiply, false},
                          {"Ice", 0, Combine::Minimum, false}};
    std::vector<Vec3> starts;
    float x = -4;
    for (const Case& c : cases) {
        // Half the slope's thickness plus half the box is 0.25 + 0.5 = 0.75, so 0.76 leaves a 1 cm
        // gap. The centres land at x = -2, 0 and 2, which keeps the 1 m boxes apart.
        Rigidbody& b = dynamicBox(c.name, ramp.transform().transformPoint({x += 2, 0.76f, 0}));
        b.transform().setRotation(ramp.transform().rotation());
        PhysicsMaterial m;
        m.friction = c.friction;
        m.frictionCombine = c.mode;
        b.gameObject().getComponent<BoxCollider>()->setMaterial(m);
        starts.push_back(b.transform().position());
    }
    // 100 steps are 2 s of sliding time.
    step(100);
    for (size_t i = 0; i < 3; ++i) {
        const float moved =
            (engine.find(cases[i].name)->transform().position() - starts[i]).length();
        // The 2 cm limit leaves room for closing the 1 cm starting gap.
        if (cases[i].holds)
            EXPECT_LT(moved, 0.02f) << cases[i].name;
        else
            EXPECT_GT(moved, 1) << cases[i].name;
    }
}

}  // namespace
}  // namespace engine
