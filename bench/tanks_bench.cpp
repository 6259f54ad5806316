// The machines' per-frame cost at 30 frames a second with the 60 Hz physics of a mission:
// six tanks (7 + 7 wheels) driving a loop around the player, turning their turrets on him
// and firing, and twenty guns around him tracking him and firing bursts. Each runs with and
// without the machines (the difference is their cost, physics included), and the tanks'
// and guns' own components alone (their game code, without the engine's frame). Budgets:
// 0.25 ms a frame for the six tanks with their physics, 3 us a tank of game code, 40 us a
// frame for the twenty guns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/FPSPlayer.h"
#include "content/machines/MachineKit.h"
#include "content/testing/GameWorld.h"
#include "enemies/EnemyFireScript.h"
#include "enemies/EnemyTankController.h"
#include "enemies/EnemyTankMovement.h"
#include "enemies/EnemyTankTurret.h"
#include "enemies/Turret.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/TempGameManager.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 60;  ///< frames before measuring: settled, driving, aiming
constexpr int kTanks = 6;
constexpr int kGuns = 20;
constexpr float kLoopRadius = 40;  ///< m around the player the tanks drive
constexpr float kGunRing = 10;     ///< m from the player to the guns

Vec3 onCircle(float radius, float degrees) {
    const float a = degrees * 3.14159265f / 180;
    return {radius * std::sin(a), 0, radius * std::cos(a)};
}

struct Yard : content::testing::GameWorld {
    std::vector<content::machines::TankParts> tanks;
    std::vector<game::Turret*> guns;

    Yard(int tankCount, int gunCount) {
        level = [this, tankCount, gunCount](Scene& s) {
            const content::machines::Effects fx = content::machines::buildEffects(s);
            const content::rig::RigHud none;
            GameObject& loop = s.create("Loop");
            for (int i = 0; i < 8; ++i)
                s.create("W" + std::to_string(i), &loop)
                    .transform()
                    .setPosition(onCircle(kLoopRadius, 45.0f * float(i)));
            for (int i = 0; i < tankCount; ++i) {
                const float at = 60.0f * float(i);
                auto t = content::machines::buildTank(
                    s, {.name = "Tank", .at = onCircle(kLoopRadius, at), .yaw = at + 90}, nullptr,
                    fx, none);
                auto& m = t.root->addComponent<game::EnemyTankMovement>();
                m.pathGroup = &loop;
                m.currentPathObj = (i * 8 / kTanks + 1) % 8;
                tanks.push_back(t);
            }
            for (int i = 0; i < gunCount; ++i)
                guns.push_back(
                    &content::machines::buildGun(s,
                                                 {.name = i % 2 ? "b-11" : "Plain Gun",
                                                  .at = onCircle(kGunRing, 18.0f * float(i)),
                                                  .facing = {}},
                                                 fx));
        };
        designer = [this](Scene&) {
            for (auto& t : tanks)
                t.aim->Target = rig.player;
        };
        load();
        game::TempGameManager::CutsceneOver = true;
        player().invulnerable = true;
        frames(kWarmUp);
    }
};

void frames(benchmark::State& state, int tankCount, int gunCount) {
    Yard y(tankCount, gunCount);
    for (auto _ : state)
        y.engine.frame(y.frameTime);
    state.counters["physics_steps_per_frame"] =
        benchmark::Counter(double(y.engine.system<PhysicsWorld>()->stepCount()) /
                           double(y.engine.time().frameCount()));
}

void BM_SixTanksFrame(benchmark::State& state) {
    frames(state, kTanks, 0);
}
void BM_TwentyGunsFrame(benchmark::State& state) {
    frames(state, 0, kGuns);
}
void BM_EmptyYardFrame(benchmark::State& state) {
    frames(state, 0, 0);
}

/// A frame's calls of the six tanks' components alone: two physics steps, the drive and wheel
/// visuals, the waypoint steering, the turret with its barrel ray, and the gun.
void BM_SixTanksGameCode(benchmark::State& state) {
    Yard y(kTanks, 0);
    for (auto _ : state)
        for (auto& t : y.tanks) {
            t.drive->fixedUpdate();
            t.drive->fixedUpdate();
            t.drive->update();
            t.root->getComponent<game::EnemyTankMovement>()->update();
            t.aim->update();
            t.gun->update();
        }
    state.counters["per_tank_ns"] =
        benchmark::Counter(double(kTanks), benchmark::Counter::kIsIterationInvariantRate |
                                               benchmark::Counter::kInvert);
}

/// A frame's calls of the twenty guns alone: tracking, the sight ray and the bursts.
void BM_TwentyGunsGameCode(benchmark::State& state) {
    Yard y(0, kGuns);
    for (auto _ : state)
        for (game::Turret* g : y.guns)
            g->update();
}

BENCHMARK(BM_EmptyYardFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixTanksFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyGunsFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixTanksGameCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TwentyGunsGameCode)->Unit(benchmark::kMicrosecond);

}  // namespace
