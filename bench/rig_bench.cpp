// The player rig's whole per-frame cost: the training ground at 30 frames a second with its
// 60 Hz physics, once with the rig walking in circles (stick held, view turning) and once
// without it. The difference is the rig: its components, their ray, sphere and capsule
// queries, and its body in the physics step. Budget: 50 us a frame.
#include <benchmark/benchmark.h>

#include "combat/CombatNames.h"
#include "combat/FPSPlayer.h"
#include "combat/InputControl.h"
#include "content/rig/PlayerRig.h"
#include "content/rig/RigHud.h"
#include "content/training/TrainingGround.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 30;  ///< s
constexpr int kWarmUp = 90;          ///< frames before measuring (past the start's switch)

/// Holds the move stick forward and turns the view, every frame before the components run.
class CircleInput : public System {
public:
    explicit CircleInput(Engine& e) : engine_(e) {}
    void frameStart() override {
        engine_.input().setAxis("Joystick Move Y", 1);
        engine_.input().setAxis("Mouse X", 0.5f);  // x "Aim" 1 x 4 degrees: 2 degrees a frame
    }

private:
    Engine& engine_;
};

struct Ground {
    Engine engine;
    explicit Ground(bool withRig) {
        engine.log().setEcho(false);
        engine.addSystem<CircleInput>(engine);
        engine.addSystem<PhysicsWorld>(engine);
        AudioSystem::Settings audio;
        audio.output = AudioSystem::Output::Silent;
        engine.addSystem<AudioSystem>(engine, audio);
        engine.addSystem<AnimationSystem>(engine);
        engine.prefs().setFloat(game::pref::kAim, 1);
        engine.scenes().add("Bench", [withRig](Scene& s) {
            content::training::buildLevel(s);
            const content::rig::RigHud hud = content::rig::buildRigHud(s);
            if (withRig) content::rig::buildPlayerRig(s, hud, content::training::kStart, 0);
        });
        engine.loadSceneNow("Bench");
        for (int i = 0; i < kWarmUp; ++i)
            engine.frame(kFrame);
        if (withRig && game::FPSPlayer::Instance) {
            // Walking pace, so that the circle stays in the open part of the yard.
            game::FPSPlayer::Instance->RunOrWalk();
        }
    }
};

void frames(benchmark::State& state, bool withRig) {
    Ground g(withRig);
    for (auto _ : state)
        g.engine.frame(kFrame);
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
