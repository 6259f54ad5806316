// The player rig's whole per-frame cost: the training ground at 30 frames a second with its
// 60 Hz physics and the modules a headless run installs (the HUD's layout and touch layer, the
// silent mix), once with the rig walking in circles (stick held, view turning) and once
// without it. The difference is the rig: its components, their ray, sphere and capsule
// queries, and its body in the physics step. Budget: 50 us a frame.
#include <benchmark/benchmark.h>

#include "combat/FPSPlayer.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/testing/GameWorld.h"
#include "content/training/TrainingGround.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 90;  ///< frames before measuring (past the start's switch)

struct Ground : content::testing::GameWorld {
    explicit Ground(bool withRig) {
        // The stick held forward and the view turning: x "Aim" 1 x 4 degrees, 2 degrees a frame.
        input.each = [](Input& in) {
            in.setAxis("Joystick Move Y", 1);
            in.setAxis("Mouse X", 0.5f);
        };
        engine.prefs().setFloat("Aim", 1);
        scene([withRig](Scene& s) {
            content::training::buildLevel(s);
            const content::rig::RigHud hud = content::rig::buildRigHud(s);
            if (withRig) content::rig::buildPlayerRig(s, hud, content::training::kStart, 0);
        });
        frames(kWarmUp);
        if (withRig && game::FPSPlayer::Instance) {
            // Walking pace, so that the circle stays in the open part of the yard.
            game::FPSPlayer::Instance->RunOrWalk();
        }
    }
};

void frames(benchmark::State& state, bool withRig) {
    Ground g(withRig);
    for (auto _ : state)
        g.engine.frame(g.frameTime);
    state.counters["physics_steps_per_frame"] =
        benchmark::Counter(double(g.engine.system<PhysicsWorld>()->stepCount()) /
                           double(g.engine.time().frameCount()));
}

void BM_TrainingGroundFrameWithRig(benchmark::State& state) {
    frames(state, true);
}
void BM_TrainingGroundFrameWithoutRig(benchmark::State& state) {
    frames(state, false);
}

BENCHMARK(BM_TrainingGroundFrameWithRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TrainingGroundFrameWithoutRig)->Unit(benchmark::kMicrosecond);

}  // namespace
