// The platform stand-ins' share of a frame: an idle frame with the three banner views loaded
// (nothing due: the worker is not woken), and a frame in which 50 load callbacks arrive and run
// on the worker while the game thread waits. The bare engine's frame is the baseline.
// Budgets (with the facades' share): idle 2 us, 50 callbacks 50 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/services/PlatformServices.h"

namespace {

using namespace engine;
using namespace engine::services;

constexpr float kFrame = 1.0f / 30;  ///< s
constexpr int kCallbacks = 50;

struct World {
    Engine engine;
    PlatformServices* services = nullptr;
    std::vector<std::shared_ptr<BannerView>> banners;

    explicit World(bool withServices) {
        engine.log().setEcho(false);
        if (!withServices) return;
        ServiceSettings s;
        s.set("delay", "0");
        services = &engine.addSystem<PlatformServices>(engine, s);
        AdSdk& ads = services->ads();
        for (AdSize size : {AdSize::banner(), AdSize::smartBanner(), AdSize::mediumRectangle()}) {
            auto b = ads.createBanner("pub/banner", size, AdPosition::Top);
            b->onAdLoaded += [] {};
            b->loadAd({});
            b->hide();
            banners.push_back(b);
        }
        for (int i = 0; i < 5; ++i)
            engine.frame(kFrame);
    }
};

void BM_BareFrame(benchmark::State& state) {
    World w(false);
    for (auto _ : state)
        w.engine.frame(kFrame);
}
BENCHMARK(BM_BareFrame);

void BM_IdleFrameThreeBanners(benchmark::State& state) {
    World w(true);
    for (auto _ : state)
        w.engine.frame(kFrame);
}
BENCHMARK(BM_IdleFrameThreeBanners);

void BM_FrameWithCallbacks(benchmark::State& state) {
    const int callbacks = int(state.range(0));
    World w(true);
    auto ad = w.services->ads().createInterstitial("pub/inter");
    int heard = 0;
    ad->onAdLoaded += [&heard] { ++heard; };
    for (auto _ : state) {
        for (int i = 0; i < callbacks; ++i)
            ad->loadAd({});
        w.engine.frame(kFrame);
    }
    if (heard != callbacks * int(state.iterations())) state.SkipWithError("callbacks lost");
    w.services->clearCalls();
}
// One callback: the cost of waking the worker and waiting for it; 50: the budget's case.
BENCHMARK(BM_FrameWithCallbacks)->Arg(1)->Arg(kCallbacks);

}  // namespace
