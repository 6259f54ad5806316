// Twelve surveillance cones among 40 soldiers, the player in reach of half of them: every cone
// looking at once (the frame in which all run: goal under 80 us) and the real frames with the
// cones against the same frames with them off (their share, averaged over the 0.7 s period:
// goal under 10 us a frame).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyNames.h"
#include "engine/core/math/Mathf.h"
#include "engine/physics/CapsuleCollider.h"
#include "missions/FieldOfView.h"

namespace {

using namespace engine;

constexpr int kCones = 12, kSoldiers = 40;
constexpr uint32_t kPlayerMask = 1u << game::soldier::kPlayerLayer;

struct Yard : content::testing::GameWorld {
    std::vector<game::FieldOfView*> cones;

    Yard() {
        level = [this](Scene& s) {
            for (int i = 0; i < kSoldiers; ++i) {
                GameObject& g = s.create("Soldier " + std::to_string(i));
                g.setLayer(game::soldier::kLayer);
                const float a = float(i) * 0.7f, r = 4.f + float(i % 10) * 2.f;
                g.transform().setPosition({r * std::cos(a), 0, r * std::sin(a)});
                g.addComponent<CapsuleCollider>().setCenter({0, 0.9f, 0});
                g.addComponent<game::CharacterStats>();
            }
            for (int i = 0; i < kCones; ++i) {
                GameObject& g = s.create("Camera " + std::to_string(i));
                // Half face the player from 8 m, half face away from 25 m.
                const float a = float(i) * 0.52f, r = i % 2 ? 25.f : 8.f;
                const Vec3 at{r * std::cos(a), 2.5f, r * std::sin(a)};
                g.transform().setPosition(at);
                const float yaw = std::atan2(-at.x, -at.z) * mathf::kRad2Deg + (i % 2 ? 180 : 0);
                g.transform().setRotation(Quat::euler(0, yaw, 0));
                auto& cone = g.addComponent<game::FieldOfView>();
                cone.viewRadius = 15;
                cone.viewAngle = 70;
                cone.targetMask = kPlayerMask;
                cones.push_back(&cone);
            }
        };
        load();
        frames(2);
    }
};

void BM_AllConesLook(benchmark::State& state) {
    Yard y;
    for (auto _ : state)
        for (game::FieldOfView* c : y.cones)
            c->FindVisibleTargets();
    int seeing = 0;
    for (game::FieldOfView* c : y.cones)
        seeing += c->EnemySeesThePlayer;
    state.counters["seeing"] = seeing;
}

void BM_FramesWithCones(benchmark::State& state) {
    Yard y;
    const bool on = state.range(0) != 0;
    for (game::FieldOfView* c : y.cones)
        c->setEnabled(on);
    for (auto _ : state)
        y.frames(21);  // 0.7 s: one look of every cone
    state.counters["frame_us"] = benchmark::Counter(
        21, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}

BENCHMARK(BM_AllConesLook)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_FramesWithCones)
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
