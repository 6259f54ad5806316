// Forty enemy soldiers from the scene template in a 100 m yard at 30 frames a second with the
// 60 Hz physics step: 20 walk two-waypoint routes, 20 chase a quarry that moves every 3 s
// (each chase step casts the sight ray, which the quarry, without a collider, never meets, so
// the chase goes on). Every soldier runs its AI step every frame, driven here instead of the
// enemy manager's budget. Measured:
// - the soldiers' AI steps alone (sight spheres' picks, bodies, IK handlers' steps): budget
//   40 us a frame; again with the sight spheres off, whose difference is mostly what their
//   triggers cost the chasers' sight rays; "cpu_us" is the same steps' thread CPU time, which
//   leaves out the waits of a loaded machine;
// - the whole frame (the steps, the crowd, the animators with their IK passes, the physics
//   step with the sight triggers): budget 0.5 ms;
// - the whole frame with the IK handlers off, whose difference is their IK pass, and with the
//   sight spheres off, whose difference is their trigger work in the physics step.
// A path is planned only when a destination changes: once a route leg, once a quarry move.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <string>
#include <vector>

#include "bench/PoseHash.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/CommonBehavior.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/IKHandler.h"
#include "enemies/WaypointsBase.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/PhysicsWorld.h"
#include "missions/TempGameManager.h"

namespace {

using namespace engine;
using State = game::EnemyAI::AIstates;

constexpr int kPatrols = 20, kChasers = 20;
constexpr int kWarmUp = 60;          ///< frames before measuring: agents under way
constexpr float kQuarryMove = 3;     ///< s between the quarry's moves
constexpr float kRouteLength = 8;    ///< m
constexpr float kYard = 100;         ///< m across
constexpr float kQuarryRadius = 30;  ///< m from the player
constexpr float kQuarryAngles[] = {20, 110, 200, 290};  ///< degrees round the player

/// This thread's CPU time: on a loaded machine it leaves out the time the thread waited.
double threadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

/// A point `r` m from the player at `degrees` round him.
Vec3 around(float degrees, float r) {
    const float a = degrees * mathf::kDeg2Rad;
    return {std::sin(a) * r, 0, std::cos(a) * r};
}

struct Yard : content::testing::GameWorld {
    std::vector<game::EnemyAI*> patrols, chasers;
    game::CharacterStats* quarry = nullptr;
    int spot = 0;
    float sinceMove = 0;

    explicit Yard(bool ik, bool sight = true) {
        // The player in the middle; every soldier within the active range, beyond its sight.
        level = [this](Scene& s) {
            floorBox(s, "Yard", {0, -0.5f, 0}, {kYard, 1, kYard}).addComponent<NavStatic>();
            GameObject& q = s.create("Quarry");
            q.transform().setPosition(around(kQuarryAngles[0], kQuarryRadius));
            quarry = &q.addComponent<game::CharacterStats>();
            const GameObject& templ =
                content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy);
            auto place = [&](const std::string& name, const Vec3& at) -> GameObject& {
                GameObject& g = s.engine().instantiate(templ, at, {});
                g.setName(name);
                return g;
            };
            for (int i = 0; i < kPatrols; ++i) {
                const float angle = float(i) * 360.0f / kPatrols, r = 28 + float(i % 2) * 8;
                GameObject& g = place("Patrol " + std::to_string(i), around(angle, r));
                auto* cb = g.getComponent<game::CommonBehavior>();
                for (float side : {-0.5f, 0.5f}) {
                    GameObject& wp = s.create("WP " + std::to_string(i));
                    wp.transform().setPosition(
                        around(angle + side * kRouteLength / r * mathf::kRad2Deg, r));
                    game::WaypointsBase w;
                    w.targetDestination = &wp;
                    w.waitTime = 1;
                    cb->waypoints.push_back(w);
                }
                patrols.push_back(g.getComponent<game::EnemyAI>());
            }
            for (int i = 0; i < kChasers; ++i) {
                const float angle = (float(i) + 0.5f) * 360.0f / kChasers,
                            r = 30 + float(i % 3) * 5;
                GameObject& g = place("Chaser " + std::to_string(i), around(angle, r));
                chasers.push_back(g.getComponent<game::EnemyAI>());
            }
        };
        load();
        frames(2);
        game::EnemiesManager::instance.get()->stopAllRoutines();  // every soldier, every frame
        game::TempGameManager::CutsceneOver = true;
        for (auto* list : {&patrols, &chasers})
            for (game::EnemyAI* ai : *list) {
                if (!ik) ai->getComponent<game::AI::IKHandler>()->setEnabled(false);
                if (!sight) ai->gameObject().findChild(content::soldiers::kSight)->setActive(false);
            }
        for (int i = 0; i < kWarmUp; ++i)
            frame(true);
    }

    /// The AI steps of every soldier.
    void steps() {
        patrolSteps();
        chaseSteps();
    }
    void patrolSteps() {
        for (game::EnemyAI* ai : patrols)
            ai->Tick();
    }
    void chaseSteps() {
        for (game::EnemyAI* ai : chasers) {
            ai->target = quarry;  // the failed sight ray drops it each step
            ai->aiStates = State::chase;
            ai->Tick();
        }
    }
    void moveQuarry() {
        sinceMove += frameTime;
        if (sinceMove < kQuarryMove) return;
        sinceMove = 0;
        spot = (spot + 1) % int(std::size(kQuarryAngles));
        quarry->transform().setPosition(around(kQuarryAngles[spot], kQuarryRadius));
    }
    void frame(bool withSteps) {
        moveQuarry();
        if (withSteps) steps();
        engine.frame(frameTime);
    }
};

void aiSteps(benchmark::State& state, bool sight) {
    Yard y(true, sight);
    using Clock = std::chrono::steady_clock;
    double patrolling = 0, chasing = 0, cpu = 0;
    for (auto _ : state) {
        y.moveQuarry();
        const double c0 = threadCpuSeconds();
        const auto t0 = Clock::now();
        y.patrolSteps();
        const auto t1 = Clock::now();
        y.chaseSteps();
        const auto t2 = Clock::now();
        cpu += threadCpuSeconds() - c0;
        patrolling += std::chrono::duration<double>(t1 - t0).count();
        chasing += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(std::chrono::duration<double>(t2 - t0).count());
        y.engine.frame(y.frameTime);
    }
    const double n = double(state.iterations());
    state.counters["patrol_us"] = patrolling / n * 1e6;
    state.counters["chase_us"] = chasing / n * 1e6;
    state.counters["cpu_us"] = cpu / n * 1e6;
    state.counters["pose_hash"] = bench::poseHashCounter(y.engine);
}

/// The AI steps where the game makes them: the enemy manager's pass comes after the frame's
/// physics steps, which have already brought the body parts' poses up to date, so a step's
/// reads of the bones find them settled. `spent` gathers the steps' time.
engine::Routine stepsAfterPhysics(Yard& y, double& spent) {
    for (;;) {
        co_await NextFrame{};
        const auto t0 = std::chrono::steady_clock::now();
        y.steps();
        spent = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    }
}

/// As BM_FortySoldiersAISteps, with the steps made in the routine pass of each frame.
void BM_FortySoldiersAIStepsInTheManagersPlace(benchmark::State& state) {
    Yard y(true);
    double spent = 0, total = 0;
    y.engine.startEngineRoutine(stepsAfterPhysics(y, spent));
    for (auto _ : state) {
        y.moveQuarry();
        spent = 0;
        y.engine.frame(y.frameTime);
        total += spent;
        state.SetIterationTime(spent);
    }
    state.counters["steps_us"] = total / double(state.iterations()) * 1e6;
}

void BM_FortySoldiersAISteps(benchmark::State& state) {
    aiSteps(state, true);
}
/// The chasers' sight rays still cast; the difference is what the other soldiers' sight
/// triggers cost those rays (and the spheres' own picks).
void BM_FortySoldiersAIStepsWithoutSightSpheres(benchmark::State& state) {
    aiSteps(state, false);
}

void wholeFrame(benchmark::State& state, bool ik, bool sight) {
    Yard y(ik, sight);
    for (auto _ : state)
        y.frame(true);
    state.counters["physics_steps_per_frame"] =
        benchmark::Counter(double(y.engine.system<PhysicsWorld>()->stepCount()) /
                           double(y.engine.time().frameCount()));
}

void BM_FortySoldiersWholeFrame(benchmark::State& state) {
    wholeFrame(state, true, true);
}
void BM_FortySoldiersWholeFrameWithoutIK(benchmark::State& state) {
    wholeFrame(state, false, true);
}
void BM_FortySoldiersWholeFrameWithoutSightSpheres(benchmark::State& state) {
    wholeFrame(state, true, false);
}

BENCHMARK(BM_FortySoldiersAISteps)->UseManualTime()->Unit(benchmark::kMicrosecond);
// A fixed run, so that instruction counts compare: the quarry's moves change what a step costs.
BENCHMARK(BM_FortySoldiersAISteps)->UseManualTime()->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersAIStepsInTheManagersPlace)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersAIStepsInTheManagersPlace)
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersAIStepsWithoutSightSpheres)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersWholeFrame)->Unit(benchmark::kMicrosecond);
// A fixed run: set against a run of one frame, it gives the instructions of a settled frame
// without the yard's set-up.
BENCHMARK(BM_FortySoldiersWholeFrame)->Iterations(600)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersWholeFrame)->Iterations(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersWholeFrameWithoutIK)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FortySoldiersWholeFrameWithoutSightSpheres)->Unit(benchmark::kMicrosecond);

}  // namespace
