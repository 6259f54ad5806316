// Costs of the physics module: closest rays and sphere overlaps in large fields, a ground
// probe at a floor's rim, engine frames whose physics steps a few dozen moving bodies, and
// sight spheres among animated body parts, kept apart from Bullet's broadphase or among its
// objects, and animated body parts carried along alone.
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace engine;

constexpr unsigned kSeed = 12345;

struct Field {
    Engine engine;
    PhysicsWorld& world;
    std::mt19937 rng{kSeed};

    Field() : world(engine.addSystem<PhysicsWorld>(engine)) { engine.log().setEcho(false); }
    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    void staticBox(const Vec3& p, const Vec3& size) {
        GameObject& g = engine.createObject("Box");
        g.transform().setPosition(p);
        g.transform().setRotation(Quat::euler(0, uniform(0, 360), 0));
        g.addComponent<BoxCollider>().setSize(size);
    }
    Rigidbody& body(const Vec3& p) {
        GameObject& g = engine.createObject("Body");
        g.transform().setPosition(p);
        if (rng() % 2)
            g.addComponent<BoxCollider>().setSize({0.8f, 0.8f, 0.8f});
        else
            g.addComponent<SphereCollider>().setRadius(0.4f);
        return g.addComponent<Rigidbody>();
    }
};

// A closest raycast of 100 m, level at 0.5 m, in a random direction from a random point of a
// 200 x 200 m field holding 2,000 static 1 m boxes (no ground). Budget: 2 us median.
void BM_Raycast100mThrough2000StaticBoxes(benchmark::State& state) {
    Field f;
    for (int i = 0; i < 2000; ++i)
        f.staticBox({f.uniform(-100, 100), 0.5f, f.uniform(-100, 100)}, Vec3::one());
    f.engine.frame(1.0f / 30);
    struct Ray {
        Vec3 origin, direction;
    };
    std::vector<Ray> rays;
    for (int i = 0; i < 1024; ++i) {
        float a = f.uniform(0, 2 * 3.14159265f);
        rays.push_back(
            {{f.uniform(-100, 100), 0.5f, f.uniform(-100, 100)}, {std::cos(a), 0, std::sin(a)}});
    }
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Ray& r = rays[i++ & 1023];
        auto hit = f.world.raycast(r.origin, r.direction, 100);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = double(hits) / double(i);
}
BENCHMARK(BM_Raycast100mThrough2000StaticBoxes)->Repetitions(5)->ReportAggregatesOnly(true);

// A sphere overlap of radius 20 at a random point of a 100 x 100 m field of 500 bodies
// resting (asleep) on a ground box. Budget: 5 us median.
void BM_OverlapSphere20In500Bodies(benchmark::State& state) {
    Field f;
    f.staticBox({0, -0.5f, 0}, {120, 1, 120});
    for (int i = 0; i < 500; ++i)
        f.body({f.uniform(-50, 50), 0.5f, f.uniform(-50, 50)});
    for (int i = 0; i < 150; ++i)
        f.engine.frame(1.0f / 30);
    std::vector<Vec3> centres;
    for (int i = 0; i < 1024; ++i)
        centres.push_back({f.uniform(-50, 50), 0.5f, f.uniform(-50, 50)});
    size_t i = 0, found = 0;
    for (auto _ : state) {
        auto list = f.world.overlapSphere(centres[i++ & 1023], 20);
        found += list.size();
        benchmark::DoNotOptimize(list);
    }
    state.counters["found_avg"] = double(found) / double(i);
}
BENCHMARK(BM_OverlapSphere20In500Bodies)->Repetitions(5)->ReportAggregatesOnly(true);

// A ground probe (a sphere of 0.36 m cast 0.9 m down) from random points over the rim of a
// turned 26 x 16 m floor, so that it meets the floor at an edge or a corner, or passes it.
// Argument 1: sphereCast; 0: the same sweep by Bullet's general sweep (a capsule of no
// length), which is what the cast's closed form saves at edges and corners.
void BM_GroundProbeAtAFloorsRim(benchmark::State& state) {
    Field f;
    GameObject& g = f.engine.createObject("Floor");
    g.transform().setPosition({0, -0.5f, 0});
    g.transform().setRotation(Quat::euler(0, 20, 0));
    g.addComponent<BoxCollider>().setSize({26, 1, 16});
    f.engine.frame(1.0f / 30);
    const Quat turn = Quat::euler(0, 20, 0);
    std::vector<Vec3> from;
    for (int i = 0; i < 1024; ++i) {
        const bool corner = i % 4 == 0;
        const float along = corner ? 13 : f.uniform(-12, 12);
        from.push_back(turn * Vec3{along + (corner ? f.uniform(-0.3f, 0.3f) : 0), 1.2f,
                                   -8 + f.uniform(-0.3f, 0.3f)});
    }
    const bool closed = state.range(0) != 0;
    size_t i = 0, hits = 0;
    for (auto _ : state) {
        const Vec3& o = from[i++ & 1023];
        auto hit = closed ? f.world.sphereCast(o, 0.36f, Vec3::down(), 0.9f)
                          : f.world.capsuleCast(o, o, 0.36f, Vec3::down(), 0.9f);
        hits += hit ? 1 : 0;
        benchmark::DoNotOptimize(hit);
    }
    state.counters["hit_share"] = double(hits) / double(i);
}
BENCHMARK(BM_GroundProbeAtAFloorsRim)->Arg(1)->Arg(0);

// One engine frame at 30 fps with physics at 60 Hz (two steps): 40 dynamic bodies kept
// moving by random pushes in a 30 x 30 m walled yard with 100 static boxes, and 400 more
// static boxes around it as the rest of a level. Budget: 2 ms.
void BM_Frame40BodiesTwoStepsAt60Hz(benchmark::State& state) {
    Field f;
    f.engine.time().setFixedDeltaTime(1.0f / 60);
    f.staticBox({0, -0.5f, 0}, {40, 1, 40});
    for (float s : {-1.0f, 1.0f}) {
        f.staticBox({15 * s, 1, 0}, {1, 2, 30});
        f.staticBox({0, 1, 15 * s}, {30, 2, 1});
    }
    for (int i = 0; i < 100; ++i)
        f.staticBox({f.uniform(-14, 14), 0.5f, f.uniform(-14, 14)}, Vec3::one());
    for (int i = 0; i < 400; ++i)
        f.staticBox({f.uniform(20, 100) * (i % 2 ? 1 : -1), 1, f.uniform(-100, 100)}, {2, 2, 2});
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 40; ++i)
        bodies.push_back(&f.body({f.uniform(-13, 13), f.uniform(1, 4), f.uniform(-13, 13)}));
    for (int i = 0; i < 30; ++i)
        f.engine.frame(1.0f / 30);
    size_t frame = 0;
    double stepMs = 0, contactMs = 0, syncMs = 0;
    for (auto _ : state) {
        Rigidbody* b = bodies[frame++ % bodies.size()];
        b->addForce({f.uniform(-4, 4), f.uniform(2, 5), f.uniform(-4, 4)},
                    ForceMode::VelocityChange);
        f.engine.frame(1.0f / 30);
        const PhysicsTimings& t = f.world.timings();
        stepMs += t.stepMs;
        contactMs += t.contactsMs;
        syncMs += t.syncMs + t.writeBackMs;
    }
    state.counters["step_ms"] = stepMs / double(frame);
    state.counters["contacts_ms"] = contactMs / double(frame);
    state.counters["sync_ms"] = syncMs / double(frame);
}
BENCHMARK(BM_Frame40BodiesTwoStepsAt60Hz)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

/// A soldier stand-in: a root carried along a heading, with body-part boxes stacked on it.
struct Walker {
    GameObject* root = nullptr;
    std::vector<GameObject*> parts;
    Vec3 heading;
};

/// `count` walkers at random in the yard's middle 80 m, each with `parts` boxes of `size`
/// stacked `spacing` apart on `layer`; `dress` adds what a walker carries before its parts.
template <class Dress>
std::vector<Walker> placeWalkers(Field& f, int count, int parts, float spacing, Vec3 size,
                                 int layer, Dress dress) {
    std::vector<Walker> walkers;
    for (int i = 0; i < count; ++i) {
        Walker w;
        w.root = &f.engine.createObject("Walker");
        w.root->transform().setPosition({f.uniform(-40, 40), 0, f.uniform(-40, 40)});
        dress(*w.root);
        for (int k = 0; k < parts; ++k) {
            GameObject& part = f.engine.createObject("Part", w.root);
            part.setLayer(layer);
            part.transform().setLocalPosition({0, spacing * float(k), 0});
            part.addComponent<BoxCollider>().setSize(size);
            w.parts.push_back(&part);
        }
        const float a = f.uniform(0, 2 * 3.14159265f);
        w.heading = {std::cos(a), 0, std::sin(a)};
        walkers.push_back(std::move(w));
    }
    return walkers;
}

/// Carries every walker `stride` m along its heading, turning it back at the yard's edge, and
/// sets its parts where `partPose(k, frame)` says (the animation's sway).
template <class PartPose>
void walk(std::vector<Walker>& walkers, float stride, int frame, PartPose partPose) {
    for (Walker& w : walkers) {
        Transform& t = w.root->transform();
        Vec3 p = t.position() + w.heading * stride;
        if (std::fabs(p.x) > 45 || std::fabs(p.z) > 45) w.heading = -w.heading;
        t.setPosition(p);
        for (size_t k = 0; k < w.parts.size(); ++k)
            w.parts[k]->transform().setLocalPosition(partPose(int(k), frame));
    }
}

// One engine frame at 30 fps with physics at 60 Hz of 40 soldier stand-ins walking in a
// 100 m yard: each a capsule moved by code, 20 body-part boxes moved every frame on a layer
// the sight layer does not meet, and a 20 m sight sphere (a trigger on a kinematic body);
// plus 40 sight rays of 30 m a frame with the default mask. Argument 1: sensors apart from
// Bullet's broadphase; 0: among its objects, whose difference is what keeping them apart
// saves (the parts stand closer than a soldier's, so their own pairs weigh more here).
void BM_FortySightSpheresAmongMovingParts(benchmark::State& state) {
    constexpr int kSoldiers = 40, kParts = 20, kSightLayer = 2, kPartLayer = 16;
    constexpr float kSightRadius = 20;  ///< m
    Field f;
    f.world.setSensorsApart(state.range(0) != 0);
    f.world.ignoreLayerCollision(kSightLayer, kPartLayer);
    f.world.ignoreLayerCollision(kSightLayer, kSightLayer);
    f.engine.time().setFixedDeltaTime(1.0f / 60);
    f.staticBox({0, -0.5f, 0}, {100, 1, 100});
    std::vector<Walker> soldiers = placeWalkers(
        f, kSoldiers, kParts, 0.1f, {0.15f, 0.2f, 0.15f}, kPartLayer, [&](GameObject& root) {
            auto& capsule = root.addComponent<CapsuleCollider>();
            capsule.setCenter({0, 0.9f, 0});
            capsule.setHeight(1.8f);
            GameObject& sight = f.engine.createObject("Sight", &root);
            sight.setLayer(kSightLayer);
            auto& sphere = sight.addComponent<SphereCollider>();
            sphere.setRadius(kSightRadius);
            sphere.setIsTrigger(true);
            sight.addComponent<Rigidbody>().setIsKinematic(true);
        });
    const auto sway = [](int k, int frame) {
        return Vec3{0.05f * std::sin(0.3f * float(frame + k)), 0.1f * float(k), 0};
    };
    int frame = 0;
    for (; frame < 30; ++frame) {
        walk(soldiers, 0.05f, frame, sway);  // 1.5 m/s
        f.engine.frame(1.0f / 30);
    }
    for (auto _ : state) {
        walk(soldiers, 0.05f, frame++, sway);
        f.engine.frame(1.0f / 30);
        for (const Walker& s : soldiers)
            benchmark::DoNotOptimize(
                f.world.raycast(s.root->transform().position() + Vec3{0, 1.6f, 0}, s.heading, 30));
    }
    state.counters["sensors"] = double(f.world.sensorCount());
}
BENCHMARK(BM_FortySightSpheresAmongMovingParts)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// One engine frame at 30 fps with physics at 60 Hz of 40 soldier stand-ins' animated body
// parts: 11 boxes each, carried along at the argument's speed (cm/s: a walk, a run) and
// swaying, with no body or trigger near: the physics steps' sync of the moved parts, much of it
// the renewal of the loose boxes they leave.
void BM_FortyWalkersBodyParts(benchmark::State& state) {
    const float speed = float(state.range(0)) / 100;  // m/s
    Field f;
    f.engine.time().setFixedDeltaTime(1.0f / 60);
    f.staticBox({0, -0.5f, 0}, {100, 1, 100});
    std::vector<Walker> walkers =
        placeWalkers(f, 40, 11, 0.16f, {0.12f, 0.3f, 0.12f}, 0, [](GameObject&) {});
    const auto swing = [](int k, int frame) {  // arms and legs swinging
        return Vec3{0, 0.16f * float(k), 0.15f * std::sin(0.4f * float(frame + k))};
    };
    int frame = 0;
    for (; frame < 30; ++frame) {
        walk(walkers, speed / 30, frame, swing);
        f.engine.frame(1.0f / 30);
    }
    for (auto _ : state) {
        walk(walkers, speed / 30, frame++, swing);
        f.engine.frame(1.0f / 30);
    }
}
BENCHMARK(BM_FortyWalkersBodyParts)->Arg(150)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
