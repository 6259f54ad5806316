// Costs of navigation: the crowd step of many agents and the bake of a large scene.
#include <benchmark/benchmark.h>

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavStatic.h"
#include "engine/nav/NavTestScenes.h"
#include "engine/nav/NavWorld.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 30;

/// Sends every agent to a point of the field chosen by `seed`, on the mesh.
void scatter(NavWorld& nav, std::vector<NavMeshAgent*>& agents, float size, uint32_t& seed) {
    for (NavMeshAgent* a : agents) {
        for (int tries = 0; tries < 8; ++tries) {
            seed = seed * 1664525u + 1013904223u;
            const float x = (float(seed >> 8) / float(1u << 24) - 0.5f) * size * 0.9f;
            seed = seed * 1664525u + 1013904223u;
            const float z = (float(seed >> 8) / float(1u << 24) - 0.5f) * size * 0.9f;
            if (auto hit = nav.samplePosition({x, 0, z}, 1.0f);
                hit && a->setDestination(hit->position))
                break;
        }
    }
}

// One frame of 100 agents (medium avoidance, 6 neighbours each at most) walking across a
// 100 x 100 m floor with 60 boxes of 2 m; new destinations every 10 s of game time.
void BM_CrowdStep100Agents(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    NavWorld& nav = e.addSystem<NavWorld>(e);
    e.scenes().add("Field", [](Scene& s) { navtest::field(s, 100, 60); });
    e.loadSceneNow("Field");
    std::vector<NavMeshAgent*> agents;
    uint32_t seed = 7;
    for (int i = 0; i < 100; ++i) {
        GameObject& g = e.createObject("Agent");
        g.transform().setPosition(
            {-40.0f + float(i % 10) * 8.5f, 0, -40.0f + float(i / 10) * 8.5f});
        auto& a = g.addComponent<NavMeshAgent>();
        a.obstacleAvoidanceType = ObstacleAvoidance::MediumQuality;
        a.radius = 0.4f;
        if (!a.isOnNavMesh()) a.warp(nav.samplePosition(g.transform().position(), 5)->position);
        agents.push_back(&a);
    }
    scatter(nav, agents, 100, seed);
    for (int i = 0; i < 30; ++i)
        e.frame(kFrame);
    double crowdMs = 0, syncMs = 0, unobstructed = 0;
    int frames = 0;
    for (auto _ : state) {
        e.frame(kFrame);
        crowdMs += nav.timers().crowdUpdateMs;
        syncMs += nav.timers().agentSyncMs;
        unobstructed += nav.timers().unobstructedAgents;
        if (++frames % 300 == 0) {
            state.PauseTiming();
            scatter(nav, agents, 100, seed);
            state.ResumeTiming();
        }
    }
    state.counters["crowd_ms"] = crowdMs / frames;
    state.counters["agents_ms"] = syncMs / frames;
    state.counters["on_mesh"] = nav.agentCount();
    // Agents a frame with nothing in reach to avoid (steered without sampling).
    state.counters["unobstructed"] = unobstructed / frames;
}
BENCHMARK(BM_CrowdStep100Agents)->Unit(benchmark::kMillisecond);

// The bake of a 200 x 200 m floor with 300 boxes of 2 m at cell size 0.3 m and cell height
// 0.2 m (the defaults), cache bypassed; arg: worker threads (0: one per core, at most 8).
void BM_Bake200m300Boxes(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    NavBakeSettings settings;
    settings.threads = unsigned(state.range(0));
    NavWorld& nav = e.addSystem<NavWorld>(e, settings);
    e.scenes().add("Field", [](Scene& s) { navtest::field(s, 200, 300); });
    e.loadSceneNow("Field");
    NavBakeTimings sum;
    int n = 0;
    for (auto _ : state) {
        nav.clearCache();
        nav.bake(*e.activeScene());
        const NavBakeTimings& t = nav.timers().bake;
        sum.rasterizeMs += t.rasterizeMs;
        sum.regionsMs += t.regionsMs;
        sum.contoursMs += t.contoursMs + t.polyMeshMs;
        sum.detailMs += t.detailMs;
        ++n;
    }
    state.counters["polygons"] = nav.polygonCount();
    state.counters["tiles"] = nav.tileCount();
    // Summed over threads: the work, not the wall clock.
    state.counters["raster_ms"] = sum.rasterizeMs / n;
    state.counters["regions_ms"] = sum.regionsMs / n;
    state.counters["poly_ms"] = sum.contoursMs / n;
    state.counters["detail_ms"] = sum.detailMs / n;
}
BENCHMARK(BM_Bake200m300Boxes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One 30 fps frame (two 60 Hz physics steps) of 40 agents with kinematic capsule bodies
// walking among 40 static 2 m boxes on a 100 x 100 m collider floor, with 20 dynamic crates;
// the mesh is baked from the colliders. New destinations every 10 s of game time.
void BM_Frame40AgentsWithPhysics(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.addSystem<PhysicsWorld>(e);
    NavWorld& nav = e.addSystem<NavWorld>(e);
    e.time().setFixedDeltaTime(1.0f / 60);
    e.scenes().add("Yard", [](Scene& s) {
        GameObject& level = s.create("Level");
        level.addComponent<NavStatic>();
        GameObject& ground = s.create("Ground", &level);
        ground.transform().setPosition({0, -0.1f, 0});
        ground.addComponent<BoxCollider>().setSize({100, 0.2f, 100});
        for (int i = 0; i < 40; ++i) {
            GameObject& b = s.create("Block", &level);
            b.transform().setPosition({-42.0f + float(i % 8) * 12, 1, -36.0f + float(i / 8) * 18});
            b.addComponent<BoxCollider>().setSize({2, 2, 2});
        }
        for (int i = 0; i < 20; ++i) {
            GameObject& c = s.create("Crate");
            c.transform().setPosition({-30.0f + float(i) * 3, 0.5f, 45});
            c.addComponent<BoxCollider>();
            c.addComponent<Rigidbody>().setMass(10);
        }
    });
    e.loadSceneNow("Yard");
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        GameObject& g = e.createObject("Soldier");
        g.transform().setPosition({-36.0f + float(i % 8) * 12, 0, -27.0f + float(i / 8) * 18});
        auto& body = g.addComponent<Rigidbody>();
        body.setIsKinematic(true);
        auto& capsule = g.addComponent<CapsuleCollider>();
        capsule.setRadius(0.4f);
        capsule.setHeight(1.8f);
        capsule.setCenter({0, 0.9f, 0});
        auto& a = g.addComponent<NavMeshAgent>();
        a.obstacleAvoidanceType = ObstacleAvoidance::MediumQuality;
        a.radius = 0.4f;
        agents.push_back(&a);
    }
    uint32_t seed = 11;
    scatter(nav, agents, 100, seed);
    for (int i = 0; i < 30; ++i)
        e.frame(kFrame);
    int frames = 0;
    double crowdMs = 0;
    for (auto _ : state) {
        e.frame(kFrame);
        crowdMs += nav.timers().crowdUpdateMs + nav.timers().agentSyncMs;
        if (++frames % 300 == 0) {
            state.PauseTiming();
            scatter(nav, agents, 100, seed);
            state.ResumeTiming();
        }
    }
    state.counters["nav_ms"] = crowdMs / frames;
    state.counters["on_mesh"] = nav.agentCount();
}
BENCHMARK(BM_Frame40AgentsWithPhysics)->Unit(benchmark::kMillisecond);

// Reloading the same scene: the cached bake is loaded instead.
void BM_BakeCacheHit200m(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    NavWorld& nav = e.addSystem<NavWorld>(e);
    e.scenes().add("Field", [](Scene& s) { navtest::field(s, 200, 300); });
    e.loadSceneNow("Field");
    for (auto _ : state)
        nav.bake(*e.activeScene());
}
BENCHMARK(BM_BakeCacheHit200m)->Unit(benchmark::kMillisecond);

// One path query across a 200 x 200 m field with 300 boxes, corner to corner.
void BM_CalculatePath200m(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    NavWorld& nav = e.addSystem<NavWorld>(e);
    e.scenes().add("Field", [](Scene& s) { navtest::field(s, 200, 300); });
    e.loadSceneNow("Field");
    NavMeshPath path;
    for (auto _ : state)
        benchmark::DoNotOptimize(nav.calculatePath({-95, 0, -95}, {95, 0, 95}, path));
    state.counters["corners"] = double(path.corners().size());
}
BENCHMARK(BM_CalculatePath200m)->Unit(benchmark::kMicrosecond);

}  // namespace
