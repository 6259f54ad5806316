/*
 * Steps a particle system inside a live engine and compares its counts, motion, bounds and play
 * state with values worked out by hand. The fixture creates an engine and one stopped, empty
 * system; a test changes its fields, then starts it with play() or places particles directly with
 * emit() or setParticles(). Time passes through whole engine frames, or through simulate() where a
 * single step is under test. The last test checks that step bit for bit against a plain reference
 * written here.
 */
#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {
namespace {

// Frame length in seconds. Emission and motion advance in these steps, so expected counts carry a
// tolerance of a particle or two.
constexpr float kDt = 1.0f / 30;

/// A particle system on its own object, not yet playing.
struct ParticleTest : ::testing::Test {
    // Owns the emitter object and so the component that ps points to; both stay valid for the
    // whole test.
    Engine engine;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        GameObject& g = engine.createObject("Emitter");
        ps = &g.addComponent<ParticleSystem>();
        // A new component plays on awake, so it is stopped and emptied here; otherwise a test that
        // only calls emit() would also count particles from the default rate.
        ps->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    void run(float seconds) {
        // Rounds instead of truncating: 0.3 s over 1/30 s may come out just under 9 in floats, and
        // a cast alone would then lose a frame.
        for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i)
            engine.frame(kDt);
    }
};

TEST_F(ParticleTest, EmitsAtItsRateAndParticlesDieAtTheEndOfTheirLives) {
    ps->rateOverTime = 30;
    ps->startLifetime = 0.5f;
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    run(0.3f);
    // 30 per second for 0.3 s gives 9; the margin allows for where emission falls within a step.
    EXPECT_NEAR(ps->particleCount(), 9, 1);
    run(1);
    // Steady state: rate x lifetime alive.
    EXPECT_NEAR(ps->particleCount(), 15, 2);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_GT(ps->particleCount(), 0);  // stopping lets the live ones finish
    // Longer than the 0.5 s lifetime, so even a particle born in the last frame before stop() has
    // died.
    run(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

// Emission covers 0..0.5 s and the last particles live 0.4 s more, so the system ends near 0.9 s.
// The checks fall at about 0.03 s (burst only just out), 0.63 s (no emission, particles left) and
// 1.13 s (nothing left).
TEST_F(ParticleTest, ANonLoopingSystemStopsAfterItsDurationAndItsParticles) {
    ps->looping = false;
    ps->duration = 0.5f;
    ps->rateOverTime = 20;
    ps->startLifetime = 0.4f;
    ps->bursts = {{0, 5}};
    ps->play();
    engine.frame(kDt);
    EXPECT_GE(ps->particleCount(), 5);  // the burst at 0 s
    run(0.6f);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());  // still playing while particles live
    run(0.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    ps->play();  // plays again from the start
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, EmitWorksStoppedAndRespectsTheCap) {
    ps->maxParticles = 10;
    ps->emit(4);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_FALSE(ps->isPlaying());
    // Only 6 of the 100 fit beside the 4 already alive; the surplus is dropped, and the negative
    // count below adds and removes nothing.
    ps->emit(100);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->emit(-3);
    EXPECT_EQ(ps->particleCount(), 10);
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, GravityAndDragMoveParticles) {
    ps->shape = ParticleSystem::Shape::Point;
    ps->startSpeed = 0;
    ps->gravityModifier = 1;
    ps->emit(1);
    // Velocity is updated before position, so 30 steps fall 30 * 31 / 2 / 900 = 0.517 of kGravity
    // instead of the exact 0.5. The position tolerance below has to cover that difference.
    run(1);
    std::vector<Particle> p;
    ASSERT_EQ(ps->getParticles(p), 1);
    EXPECT_NEAR(p[0].velocity.y, -ParticleSystem::kGravity, 0.1f);
    EXPECT_NEAR(p[0].position.y, -ParticleSystem::kGravity / 2, 0.3f);
    ps->clear();
    ps->gravityModifier = 0;
    ps->drag = 1;
    ps->startSpeed = 10;
    ps->emit(1);
    // Drag of 1 keeps 29/30 of the speed per step; after 15 steps that is about 0.60 of the
    // initial 10, under the 0.65 limit.
    run(0.5f);
    ps->getParticles(p);
    EXPECT_LT(p[0].velocity.length(), 10 * 0.65f);
}

TEST_F(ParticleTest, WorldParticlesStayBehindAndLocalOnesFollow) {
    for (auto space :
         {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        // The particle of the previous round has to go, or it would widen the bounds and shift
        // their centre.
        ps->clear();
        ps->transform().setPosition({0, 0, 0});
        ps->simulationSpace = space;
        ps->shape = ParticleSystem::Shape::Point;
        ps->startSpeed = 0;
        ps->emit(1);
        // The move comes after the emit: a world particle keeps x = 0, while a local one is
        // carried along to x = 10.
        ps->transform().setPosition({10, 0, 0});
        engine.frame(kDt);
        const Aabb b = ps->worldBounds();
        const float expected = space == ParticleSystem::SimulationSpace::World ? 0.0f : 10.0f;
        EXPECT_NEAR(b.center.x, expected, 1e-4f) << int(space);
    }
}

TEST_F(ParticleTest, ParticlesCanBeReadAndRewritten) {
    ps->emit(5);
    Particle buffer[3];
    // The return value is the number copied, limited by the buffer's size and not by the 5 alive;
    // a null buffer copies none.
    EXPECT_EQ(ps->getParticles(buffer, 3), 3);
    EXPECT_EQ(ps->getParticles(nullptr, 3), 0);
    std::vector<Particle> all;
    ps->getParticles(all);
    all[4].velocity = {0, 7, 0};   // the newest particle is the last one
    all[0].remainingLifetime = 0;  // a dead one is dropped
    // Replaces the whole set. Of the 5 handed in, the one with no lifetime left is dropped and the
    // other 4 keep their order, so the rewritten one is still last.
    ps->setParticles(all);
    ASSERT_EQ(ps->particleCount(), 4);
    ps->getParticles(all);
    EXPECT_EQ(all.back().velocity, (Vec3{0, 7, 0}));
}

TEST_F(ParticleTest, BoundsGrowWithEachEmitAndShrinkWhenParticlesDie) {
    ps->shape = ParticleSystem::Shape::Point;
    ps->startSpeed = 0;
    // With zero size the box is exactly the span of the particle positions.
    ps->startSize = 0;
    ps->startLifetime = 0.5f;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    auto expectBounds = [&](const Vec3& lo, const Vec3& hi) {
        const Aabb b = ps->worldBounds();
        EXPECT_NEAR(Vec3::distance(b.min(), lo), 0, 1e-5f);
        EXPECT_NEAR(Vec3::distance(b.max(), hi), 0, 1e-5f);
    };
    // Each emit happens at a new position, and the box must take in all three: x from -4 to 2, y
    // from 0 to 5, z from -6 to 3.
    for (const Vec3& at : {Vec3{1, 2, 3}, Vec3{-4, 0, 1}, Vec3{2, 5, -6}}) {
        ps->transform().setPosition(at);
        ps->emit(1);
    }
    expectBounds({-4, 0, -6}, {2, 5, 3});
    run(0.4f);
    ps->startSize = 2;  // a particle 2 across widens every side by its half size
    ps->transform().setPosition({0, 0, 0});
    ps->emit(1);
    // One half size widens the whole box. The particle of size 2 sits at the origin, yet the far
    // side at x = -4 moves to -5, because the largest size counts for every position.
    expectBounds({-5, -1, -7}, {3, 6, 4});
    // The first three are now 0.6 s old, past their 0.5 s; the last is 0.2 s old, and the box must
    // shrink to it alone.
    run(0.2f);  // the first three die: the last one is left
    expectBounds({-1, -1, -1}, {1, 1, 1});
}

TEST_F(ParticleTest, AParticlesVelocityCanBeSetAlone) {
    ps->emit(3);
    std::vector<Particle> before, after;
    ps->getParticles(before);
    const Aabb bounds = ps->worldBounds();
    // Index 2 is the last of the three. The calls after it, with an index out of range or a NaN
    // part, must change nothing.
    ps->setParticleVelocity(2, {0, 7, 0});
    ps->setParticleVelocity(3, {1, 0, 0});    // past the live ones
    ps->setParticleVelocity(-1, {1, 0, 0});   // before them
    ps->setParticleVelocity(0, {NAN, 0, 0});  // not a velocity
    ps->getParticles(after);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].velocity, before[0].velocity);
    EXPECT_EQ(after[1].velocity, before[1].velocity);
    EXPECT_EQ(after[2].velocity, (Vec3{0, 7, 0}));
    // A new velocity moves nothing until the next step, so the bounds stay put.
    EXPECT_EQ(ps->worldBounds().min(), bounds.min());
}

TEST_F(ParticleTest, ClonesCopySettingsNotParticlesAndPlayOnAwakeRestarts) {
    ps->rateOverTime = 77;
    ps->emit(6);
    GameObject& copy = engine.instantiate(ps->gameObject());
    auto* c = copy.getComponent<ParticleSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rateOverTime, 77);
    // The 6 live particles stay with the source; the clone starts empty but takes over the rate.
    EXPECT_EQ(c->particleCount(), 0);
    EXPECT_TRUE(c->isPlaying());  // play on awake
    c->playOnAwake = false;
    // Off and on again runs the enable path a second time, now without play on awake.
    c->gameObject().setActive(false);
    c->gameObject().setActive(true);
    EXPECT_TRUE(c->isPlaying());  // enabling without play on awake leaves the state alone
}

TEST_F(ParticleTest, BadTimeStepsAreIgnored) {
    ps->emit(3);
    ps->simulate(std::nanf(""));
    ps->simulate(-1);
    ps->simulate(0);
    EXPECT_EQ(ps->particleCount(), 3);
    // While paused, even a valid step of 100 s ages nothing.
    ps->pause();
    ps->simulate(100);
    EXPECT_EQ(ps->particleCount(), 3);
}

/// One step of the particles as gravity has always moved them: the rotation read every time.
std::vector<Particle> stepAsBefore(std::vector<Particle> ps, const ParticleSystem& s,
                                   const Quat& rotation, float dt) {
    // Works on its own copy of the particles and removes no dead ones, so callers must pass
    // lifetimes longer than dt.
    const Vec3 g0{0, -ParticleSystem::kGravity * s.gravityModifier, 0};
    const bool world = s.simulationSpace == ParticleSystem::SimulationSpace::World;
    // Gravity points down in the world; local particles need it turned into the object's frame by
    // the inverse rotation. The grouping of the multiplications matters, since results are
    // compared bit for bit.
    const Vec3 g = (world ? g0 : rotation.inverse() * g0) * dt;
    // Clamped so strong drag stops a particle instead of reversing it: 100 * 1/30 = 3.3 would give
    // a factor of -2.3, which becomes 0.
    const float keep = s.drag > 0 ? std::max(0.0f, 1 - s.drag * dt) : 1.0f;
    for (Particle& p : ps) {
        p.remainingLifetime -= dt;
        // Velocity first, then position from the new velocity; the opposite order gives other
        // bits.
        p.velocity = (p.velocity + g) * keep;
        p.position += p.velocity * dt;
    }
    return ps;
}

// Compares bit patterns because == holds -0 and +0 equal, which is the very difference the test
// below looks for.
bool sameBits(const Vec3& a, const Vec3& b) {
    return std::bit_cast<uint32_t>(a.x) == std::bit_cast<uint32_t>(b.x) &&
           std::bit_cast<uint32_t>(a.y) == std::bit_cast<uint32_t>(b.y) &&
           std::bit_cast<uint32_t>(a.z) == std::bit_cast<uint32_t>(b.z);
}

// Runs one step for 2 spaces, 3 gravity modifiers, 3 drags and 23 rotation pairs, and compares
// velocity and position with stepAsBefore().
TEST_F(ParticleTest, GravityMovesParticlesToTheBitAsWhenTheRotationWasAlwaysRead) {
    // Signed zeros are where skipping the rotation could show: adding a zero gravity turns
    // -0 velocities into +0 where the zero is +0.
    const float nz = -0.0f;
    std::vector<Particle> start(5);
    const Vec3 velocities[] = {{nz, nz, nz}, {0, 0, 0}, {1, nz, -2}, {nz, 0.5f, nz}, {3, 4, 5}};
    for (size_t i = 0; i < start.size(); ++i) {
        start[i].velocity = velocities[i];
        start[i].position = i % 2 ? Vec3(nz, nz, nz) : Vec3(1, nz, 0);
        // Ten seconds outlast the single step, so no particle is dropped and indices match between
        // both results.
        start[i].remainingLifetime = start[i].startLifetime = 10;
    }
    GameObject& parent = engine.createObject("Parent");
    // Parenting makes the world rotation a product of two turns, not just the local one.
    ps->gameObject().setParent(&parent, false);
    // Every sign of the quaternion's parts, parts that are zeros of either sign, and a few
    // plain turns.
    std::vector<Quat> turns;
    for (int signs = 0; signs < 16; ++signs)
        turns.push_back(Quat(signs & 1 ? -0.5f : 0.5f, signs & 2 ? -0.5f : 0.5f,
                             signs & 4 ? -0.5f : 0.5f, signs & 8 ? -0.5f : 0.5f));
    for (const Vec3& e : {Vec3(0, 0, 0), Vec3(0, 90, 0), Vec3(30, -45, 10), Vec3(10, 200, -30)})
        turns.push_back(Quat::euler(e));
    for (const Quat& q : {Quat(nz, nz, nz, 1), Quat(0, nz, 1, nz), Quat(nz, 1, 0, 0)})
        turns.push_back(q);
    for (auto space :
         {ParticleSystem::SimulationSpace::Local, ParticleSystem::SimulationSpace::World})
        for (float modifier : {0.0f, nz, 1.0f})
            for (float drag : {0.0f, 0.5f, 100.0f})
                for (size_t t = 0; t < turns.size(); ++t) {
                    ps->simulationSpace = space;
                    ps->gravityModifier = modifier;
                    ps->drag = drag;
                    parent.transform().setRotation(turns[t]);
                    // The offset of 5 pairs every parent turn with a different local one, wrapping
                    // round: 20 goes with (20 + 5) % 23 = 2.
                    ps->transform().setLocalRotation(turns[(t + 5) % turns.size()]);
                    ps->setParticles(start);
                    const Quat rotation = ps->transform().rotation();
                    const auto expected = stepAsBefore(start, *ps, rotation, kDt);
                    // A modifier of -0 also equals 0, so this covers gravity zeros of both signs.
                    if (space == ParticleSystem::SimulationSpace::Local && modifier == 0) {
                        const Vec3 zero{0, -ParticleSystem::kGravity * modifier, 0};
                        EXPECT_TRUE(sameBits(rotation.inverse() * zero, {}))
                            << "a zero turned is +0 whatever the rotation, turn " << t;
                    }
                    ps->simulate(kDt);
                    std::vector<Particle> got;
                    // Stops the test on a count mismatch, before the loop indexes both lists
                    // together.
                    ASSERT_EQ(ps->getParticles(got), int(expected.size()));
                    for (size_t i = 0; i < got.size(); ++i) {
                        EXPECT_TRUE(sameBits(got[i].velocity, expected[i].velocity))
                            << int(space) << " " << modifier << " " << drag << " turn " << t
                            << " particle " << i;
                        EXPECT_TRUE(sameBits(got[i].position, expected[i].position)) << i;
                    }
                }
}

}  // namespace
}  // namespace engine
