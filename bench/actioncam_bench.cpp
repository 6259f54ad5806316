// The frame during an action shot: forty soldiers from the scene template, frozen by the enemy
// manager as a shot freezes them, the inventory ramping the time scale and the physics step,
// the fly-in follower on its path (looping, so that it never ends) and the slow bullet in
// flight (its push in each physics step, its forward ray, spin and near-target test; aimed at
// the sky, so that it meets nothing and never ends). Measured with and without the bullet and
// the follower, the ramp running in both so that both frames step the same slowed clocks: the
// difference is the action shot's own cost; and the same without the soldiers, where little
// else runs. Budget: 10 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "combat/PathFollower.h"
#include "combat/PlayerWeapons.h"
#include "combat/bulletRotation.h"
#include "content/sniper/ActionCamKit.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameWorld.h"
#include "enemies/EnemiesManager.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"

namespace {

using namespace engine;

constexpr int kSoldiers = 40;
constexpr int kWarmUp = 60;  ///< frames before measuring

struct Shot : content::testing::GameWorld {
    Shot(bool withShot, int soldiers) {
        game::PlayerWeapons* inv = nullptr;
        content::sniper::ActionCam kit;
        scene([&](Scene& s) {
            floorBox(s, "Yard", {0, -0.5f, 0}, {100, 1, 100}).addComponent<NavStatic>();
            const GameObject& templ =
                content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy);
            for (int i = 0; i < soldiers; ++i) {
                const float a = float(i) * 2 * mathf::kPi / kSoldiers, r = 30 + float(i % 2) * 8;
                GameObject& g = s.engine().instantiate(templ, {std::sin(a) * r, 0, std::cos(a) * r},
                                                       Quat::identity());
                g.setName("Soldier " + std::to_string(i));
            }
            GameObject& eye = s.create("Eye");
            eye.transform().setPosition({0, 1.7f, 0});
            eye.addComponent<Camera>();
            inv = &s.create("Weapons").addComponent<game::PlayerWeapons>();
            kit = content::sniper::addActionCam(s, eye, PhysicsWorld::kDefaultRaycastLayers);
            kit.follower->endOfPathInstruction = EndOfPathInstruction::Loop;
            kit.bullet->maxFlightTime = mathf::kInfinity;
        });
        frames(kWarmUp);
        game::EnemiesManager::GetInstance(engine).FreezeEnemies();
        inv->ActiveSlowMotion();
        if (withShot) {
            kit.model->setActive(true);
            engine.instantiate(*kit.bulletslow, {0, 1.7f, 0.9f}, Quat::euler(-80, 0, 0));
        }
        frames(kWarmUp);
    }
};

void frames(benchmark::State& state, bool withShot, int soldiers) {
    Shot g(withShot, soldiers);
    for (auto _ : state)
        g.engine.frame(g.frameTime);
    state.counters["time_scale"] = g.engine.time().timeScale();
    state.counters["physics_steps_per_frame"] =
        benchmark::Counter(double(g.engine.system<PhysicsWorld>()->stepCount()) /
                           double(g.engine.time().frameCount()));
}

void BM_ActionShotFrame(benchmark::State& state) {
    frames(state, true, kSoldiers);
}
void BM_FrozenSoldiersSlowFrame(benchmark::State& state) {
    frames(state, false, kSoldiers);
}
void BM_ActionShotAloneFrame(benchmark::State& state) {
    frames(state, true, 0);
}
void BM_SlowEmptyFrame(benchmark::State& state) {
    frames(state, false, 0);
}

BENCHMARK(BM_ActionShotFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrozenSoldiersSlowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ActionShotAloneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SlowEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
