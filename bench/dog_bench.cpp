// The companions' own per-frame work, the crowd step apart: the dog following the player on a
// 100 x 100 m mesh with a grid of obstacles between them (its full path test every frame
// included; budget 8 us a frame), the perception's pick over 30 tracked soldiers (budget 1 us),
// and four hostages following (budget 10 us a frame). The player steps along a line, so that
// the goals move as in play.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "content/dog/DogRig.h"
#include "content/hostages/HostageYard.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/HostageFollow.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavStatic.h"
#include "store/StoreNames.h"

namespace {

using engine::Vec3;

constexpr float kSize = 100;      ///< m, the mesh's side
constexpr int kObstacleRows = 6;  ///< a grid of 2 m blocks across the middle
constexpr int kSoldiers = 30;
constexpr int kHostages = 4;
constexpr int kWarmUp = 30;  ///< frames

struct Yard : content::testing::GameWorld {
    content::dog::DogRig dogs;
    std::vector<game::HostageFollow*> hostages;

    explicit Yard(int hostageCount) {
        engine.prefs().setInt(game::pref::kDog, 1);
        feet = {0, 0, -40};
        level = [](engine::Scene& s) {
            floorBox(s, "Mesh", {0, -0.5f, 0}, {kSize, 1, kSize}).addComponent<engine::NavStatic>();
            for (int r = 0; r < kObstacleRows; ++r)
                for (int c = 0; c < kObstacleRows; ++c)
                    floorBox(s, "Block",
                             {-25 + 10.f * float(c) + 5.f * float(r % 2), 1, -20 + 8.f * float(r)},
                             {2, 2, 2})
                        .addComponent<engine::NavStatic>();
        };
        designer = [this, hostageCount](engine::Scene& s) {
            dogs = content::dog::addDogRig(s, rig, hud, {0, 0, 40});
            for (int i = 0; i < hostageCount; ++i)
                hostages.push_back(content::hostages::placeFollowingHostage(
                                       s, rig, "Hostage", {-6 + 4.f * float(i), 0, 42}, {})
                                       .getComponent<game::HostageFollow>());
        };
        load();
        frames(kWarmUp);
    }
    /// The player one small step along his line, back and forth.
    void step(int i) {
        const float x = float(i % 200) * 0.05f - 5;
        rig.player->transform().setPosition({x, position().y, -40});
    }
};

void BM_DogFollowingWithItsPathTest(benchmark::State& state) {
    Yard y(0);
    game::DogScript& dog = *game::DogScript::Instance.get();
    int i = 0;
    for (auto _ : state) {
        y.step(i++);
        dog.update();
    }
    state.counters["path_corners"] = double(dog.navMeshPath.corners().size());
}

void BM_DogPickOverThirtySoldiers(benchmark::State& state) {
    Yard y(0);
    game::DogSigth& sight = *y.dogs.sight;
    game::DogSigth::trackingTargets->clear();
    for (int i = 0; i < kSoldiers; ++i) {
        engine::GameObject& g = y.engine.createObject("Soldier " + std::to_string(i));
        // Behind the player, outside the angle: every entry is looked at, none is picked.
        g.transform().setPosition({float(i) - 15, 0, -55});
        auto& stats = g.addComponent<game::CharacterStats>();
        stats.team = 1;
        game::DogSigth::trackingTargets->emplace_back(&stats);
    }
    for (auto _ : state) {
        sight.pick();
        benchmark::DoNotOptimize(sight.DogTarget);
    }
}

void BM_FourHostagesFollowing(benchmark::State& state) {
    Yard y(kHostages);
    int i = 0;
    for (auto _ : state) {
        y.step(i++);
        for (game::HostageFollow* h : y.hostages)
            h->update();
    }
}

BENCHMARK(BM_DogFollowingWithItsPathTest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DogPickOverThirtySoldiers)->Unit(benchmark::kNanosecond);
BENCHMARK(BM_FourHostagesFollowing)->Unit(benchmark::kMicrosecond);

}  // namespace
