// The level end's two frames with a full mission's load: 40 HUD objects in the hide list (a
// third with canvas groups) and 40 soldiers listed. `GameCompleteFunc` (the touch controls
// off, the asset purge, the HUD hidden, the panel's delay started) and `CompletePanel` (the
// read-outs, the count-up's delay, the splash, the marker canvas, the sound, the fader, the
// music, the enemies, the listener, the keys and the panel shown), each timed on its own in
// a fresh mission scene; budget 300 us each.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "content/missions/MissionEnd.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Prefs.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/ScorePoints.h"

namespace {

using namespace engine;

constexpr int kHidden = 40, kSoldiers = 40;

struct EndWorld : content::testing::GameWorld {
    game::GameOverAndCompleteHandler* end = nullptr;

    EndWorld() {
        engine.log().setEcho(false);
        engine.prefs().setInt("LevelSelected", 14);
        scene([this](Scene& s) {
            auto& score = s.create("Score").addComponent<game::ScorePoints>();
            score.PointsText = &s.create("PointsText").addComponent<Text>();
            score.HeadShootCounter = 3;
            score.LevelTotalScore = 47;
            std::vector<GameObject*> hud;
            for (int i = 0; i < kHidden; ++i) {
                GameObject& g = s.create("Hud " + std::to_string(i));
                if (i % 3 == 0) g.addComponent<CanvasGroup>();
                hud.push_back(&g);
            }
            end = content::missions::addLevelEnd(s, hud, &score).handler;
            for (int i = 0; i < kSoldiers; ++i) {
                GameObject& g = s.create("Soldier " + std::to_string(i));
                g.transform().setPosition({float(i % 8) * 3, 0, 40 + float(i / 8) * 3});
                g.addComponent<game::CharacterStats>();
                g.addComponent<game::EnemyAI>();
            }
        });
        frames(2);
    }
};

void BM_GameCompleteFunc(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<EndWorld>();
        state.ResumeTiming();
        w->end->GameCompleteFunc();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

void BM_CompletePanel(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<EndWorld>();
        w->end->GameCompleteFunc();
        state.ResumeTiming();
        w->end->CompletePanel();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}

}  // namespace

BENCHMARK(BM_GameCompleteFunc)->Unit(benchmark::kMicrosecond)->Iterations(40);
BENCHMARK(BM_CompletePanel)->Unit(benchmark::kMicrosecond)->Iterations(40);
