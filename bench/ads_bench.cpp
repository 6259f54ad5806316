// The advertising facade's share of a frame, on the platform stand-ins: an idle frame once
// the facade has started (its read and pass loop pending, three banners loaded), and a frame
// in which 50 interstitial events reach the facade's handlers on the game thread. The same
// engine without the facade is the baseline. Budgets: idle 2 us, 50 callbacks 50 us.
#include <benchmark/benchmark.h>

#include "ads/AdsManager.h"
#include "content/ads/AdsScenes.h"
#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace {

using namespace engine;
using namespace engine::services;

constexpr float kFrame = 1.0f / 30;  ///< s
constexpr int kCallbacks = 50;

struct World {
    Engine engine;
    game::AdsManager* facade = nullptr;

    explicit World(bool withFacade) {
        engine.log().setEcho(false);
        ServiceSettings s;
        s.set("delay", "0");
        s.set("memory_mb", "1000");  // low-end: no full-screen formats besides the interstitial
        engine.addSystem<PlatformServices>(engine, s);
        engine.scenes().add("Bench", [withFacade](Scene& sc) {
            if (withFacade) content::ads::buildFacade(sc);
        });
        engine.loadSceneNow("Bench");
        for (int i = 0; i < 12 * 30; ++i)  // past the first read and the loading sequence
            engine.frame(kFrame);
        facade = game::AdsManager::Instance.get();
        if (withFacade && !(facade && facade->normalBannerView && facade->interstitial))
            facade = nullptr;
    }
};

void BM_FrameWithoutFacade(benchmark::State& state) {
    World w(false);
    for (auto _ : state)
        w.engine.frame(kFrame);
}
BENCHMARK(BM_FrameWithoutFacade);

void BM_IdleFrameOfTheFacade(benchmark::State& state) {
    World w(true);
    if (!w.facade) state.SkipWithError("the facade did not start");
    for (auto _ : state)
        w.engine.frame(kFrame);
}
BENCHMARK(BM_IdleFrameOfTheFacade);

// The delivering frame and the next, whose queue drain runs the handlers.
void BM_TwoFramesWithHandlers(benchmark::State& state) {
    const int callbacks = int(state.range(0));
    World w(true);
    if (!w.facade) state.SkipWithError("the facade did not start");
    for (auto _ : state) {
        for (int i = 0; i < callbacks; ++i)
            w.facade->interstitial->loadAd({});
        w.engine.frame(kFrame);
        w.engine.frame(kFrame);
        state.PauseTiming();
        w.engine.system<PlatformServices>()->clearCalls();
        w.engine.log().clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TwoFramesWithHandlers)->Arg(0)->Arg(kCallbacks);

}  // namespace
