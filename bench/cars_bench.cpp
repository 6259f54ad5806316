// Traffic: 30 vans with their six rays each driving a two-way ring road of 40 nodes, at 30
// frames a second with two 60 Hz physics steps a frame. BM_TrafficCarsGameCode times the cars'
// own work of one frame (each AIVehicle's frame with its rays and road-graph step, each
// VehicleControl's two steps) on the moving scene, without the physics step: budget 0.1 ms.
// BM_TrafficFrame gives the whole frame with and without the cars for scale.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/machines/Car.h"
#include "content/testing/GameWorld.h"
#include "enemies/AIVehicle.h"
#include "enemies/RoadNode.h"
#include "enemies/VehicleControl.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kCars = 30;
constexpr int kNodes = 40;
constexpr float kRadius = 140;  ///< m
constexpr int kWarmUp = 90;     ///< frames: the vans under way

struct Ring : content::testing::GameWorld {
    std::vector<game::AIVehicle*> drivers;
    std::vector<game::VehicleControl*> drives;

    explicit Ring(bool withCars) {
        engine.time().setFixedDeltaTime(kStep);
        scene([&](Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {400, 1, 400});
            std::vector<GameObject*> nodes;
            for (int i = 0; i < kNodes; ++i) {
                const float a = 2 * mathf::kPi * float(i) / kNodes;
                GameObject& n = s.create("Node " + std::to_string(i));
                n.transform().setPosition({kRadius * std::cos(a), 0, kRadius * std::sin(a)});
                nodes.push_back(&n);
            }
            for (int i = 0; i < kNodes; ++i) {
                auto& n = nodes[size_t(i)]->addComponent<game::RoadNode>();
                n.widthDistance = 6;
                n.trafficMode = game::RoadNode::TrafficMode::Wait;
                n.previousNode = nodes[size_t((i + kNodes - 1) % kNodes)];
                n.nextNode = nodes[size_t((i + 1) % kNodes)];
            }
            if (!withCars) return;
            for (int c = 0; c < kCars; ++c) {
                const bool onwards = c % 2 == 0;
                const int from = (c * kNodes / kCars) % kNodes;
                const int to = (from + (onwards ? 1 : kNodes - 1)) % kNodes;
                const Vec3 a = nodes[size_t(from)]->transform().position();
                const Vec3 b = nodes[size_t(to)]->transform().position();
                const Quat q =
                    Quat::euler(0, std::atan2(b.x - a.x, b.z - a.z) * mathf::kRad2Deg, 0);
                const auto car = content::machines::buildCar(s, "Van " + std::to_string(c),
                                                             {0.5f, 0.3f, 0.2f, 1});
                car.root->transform().setPosition((a + b) * 0.5f + q * Vec3{4.5f, 0, 0});
                car.root->transform().setRotation(q);
                game::AIVehicle& ai = content::machines::addTrafficDriver(car);
                ai.wayMove = onwards ? 2 : 3;
                ai.lastNode = nodes[size_t(from)];
                ai.nextNode = nodes[size_t(to)];
                drivers.push_back(&ai);
                drives.push_back(car.root->getComponent<game::VehicleControl>());
            }
        });
        frames(kWarmUp);
    }
};

void BM_TrafficCarsGameCode(benchmark::State& state) {
    Ring r(true);
    int frame = 0;
    for (auto _ : state) {
        for (game::AIVehicle* ai : r.drivers)
            ai->update();
        for (int step = 0; step < 2; ++step)
            for (game::VehicleControl* d : r.drives)
                d->fixedUpdate();
        // Now and then a real frame, so that the vans go on moving under the rays.
        if (++frame % 30 == 0) {
            state.PauseTiming();
            r.frames(1);
            state.ResumeTiming();
        }
    }
    int stuck = 0;
    for (game::AIVehicle* ai : r.drivers)
        stuck += ai->RearGear;
    state.counters["cars"] = double(r.drivers.size());
    state.counters["backing_up"] = stuck;
}

void BM_TrafficFrame(benchmark::State& state) {
    Ring r(state.range(0) != 0);
    for (auto _ : state)
        r.engine.frame(r.frameTime);
    state.counters["physics_steps_per_frame"] =
        benchmark::Counter(double(r.engine.system<PhysicsWorld>()->stepCount()) /
                           double(r.engine.time().frameCount()));
}

BENCHMARK(BM_TrafficCarsGameCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrafficFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
