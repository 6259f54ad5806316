#include "engine/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"

namespace engine {
namespace {

constexpr float kDt = 1.0f / 30;

/// A particle system on its own object, not yet playing.
struct ParticleTest : ::testing::Test {
    Engine engine;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        engine.log().setEcho(false);
        GameObject& g = engine.createObject("Emitter");
        ps = &g.addComponent<ParticleSystem>();
        ps->stop(ParticleSystem::StopBehavior::StopEmittingAndClear);
    }
    void run(float seconds) {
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
    EXPECT_NEAR(ps->particleCount(), 9, 1);
    run(1);
    // Steady state: rate x lifetime alive.
    EXPECT_NEAR(ps->particleCount(), 15, 2);
    ps->stop();
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isAlive());
    EXPECT_GT(ps->particleCount(), 0);  // stopping lets the live ones finish
    run(0.6f);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isAlive());
}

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
    run(0.5f);
    ps->getParticles(p);
    EXPECT_LT(p[0].velocity.length(), 10 * 0.65f);
}

TEST_F(ParticleTest, WorldParticlesStayBehindAndLocalOnesFollow) {
    for (auto space :
         {ParticleSystem::SimulationSpace::World, ParticleSystem::SimulationSpace::Local}) {
        ps->clear();
        ps->transform().setPosition({0, 0, 0});
        ps->simulationSpace = space;
        ps->shape = ParticleSystem::Shape::Point;
        ps->startSpeed = 0;
        ps->emit(1);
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
    EXPECT_EQ(ps->getParticles(buffer, 3), 3);
    EXPECT_EQ(ps->getParticles(nullptr, 3), 0);
    std::vector<Particle> all;
    ps->getParticles(all);
    all[4].velocity = {0, 7, 0};   // the newest particle is the last one
    all[0].remainingLifetime = 0;  // a dead one is dropped
    ps->setParticles(all);
    ASSERT_EQ(ps->particleCount(), 4);
    ps->getParticles(all);
    EXPECT_EQ(all.back().velocity, (Vec3{0, 7, 0}));
}

TEST_F(ParticleTest, BoundsGrowWithEachEmitAndShrinkWhenParticlesDie) {
    ps->shape = ParticleSystem::Shape::Point;
    ps->startSpeed = 0;
    ps->startSize = 0;
    ps->startLifetime = 0.5f;
    ps->simulationSpace = ParticleSystem::SimulationSpace::World;
    auto expectBounds = [&](const Vec3& lo, const Vec3& hi) {
        const Aabb b = ps->worldBounds();
        EXPECT_NEAR(Vec3::distance(b.min(), lo), 0, 1e-5f);
        EXPECT_NEAR(Vec3::distance(b.max(), hi), 0, 1e-5f);
    };
    for (const Vec3& at : {Vec3{1, 2, 3}, Vec3{-4, 0, 1}, Vec3{2, 5, -6}}) {
        ps->transform().setPosition(at);
        ps->emit(1);
    }
    expectBounds({-4, 0, -6}, {2, 5, 3});
    run(0.4f);
    ps->startSize = 2;  // a particle 2 across widens every side by its half size
    ps->transform().setPosition({0, 0, 0});
    ps->emit(1);
    expectBounds({-5, -1, -7}, {3, 6, 4});
    run(0.2f);  // the first three die: the last one is left
    expectBounds({-1, -1, -1}, {1, 1, 1});
}

TEST_F(ParticleTest, AParticlesVelocityCanBeSetAlone) {
    ps->emit(3);
    std::vector<Particle> before, after;
    ps->getParticles(before);
    const Aabb bounds = ps->worldBounds();
    ps->setParticleVelocity(2, {0, 7, 0});
    ps->setParticleVelocity(3, {1, 0, 0});    // past the live ones
    ps->setParticleVelocity(-1, {1, 0, 0});   // before them
    ps->setParticleVelocity(0, {NAN, 0, 0});  // not a velocity
    ps->getParticles(after);
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].velocity, before[0].velocity);
    EXPECT_EQ(after[1].velocity, before[1].velocity);
    EXPECT_EQ(after[2].velocity, (Vec3{0, 7, 0}));
    EXPECT_EQ(ps->worldBounds().min(), bounds.min());
}

TEST_F(ParticleTest, ClonesCopySettingsNotParticlesAndPlayOnAwakeRestarts) {
    ps->rateOverTime = 77;
    ps->emit(6);
    GameObject& copy = engine.instantiate(ps->gameObject());
    auto* c = copy.getComponent<ParticleSystem>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->rateOverTime, 77);
    EXPECT_EQ(c->particleCount(), 0);
    EXPECT_TRUE(c->isPlaying());  // play on awake
    c->playOnAwake = false;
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
    ps->pause();
    ps->simulate(100);
    EXPECT_EQ(ps->particleCount(), 3);
}

}  // namespace
}  // namespace engine
