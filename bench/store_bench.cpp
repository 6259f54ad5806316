// The store's costs: a menu frame with the upgrade screen's three gliding stat bars (the same
// frame without the bars is the baseline; budget with the dog screen's step: 5 us), and the
// mission-start fitting of eleven weapons with every attachment bought (budget 10 us).
#include <benchmark/benchmark.h>

#include <string>

#include "combat/WeaponBehavior.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "store/WeaponInfo.h"
#include "store/WeaponUpdate.h"
#include "store/WeaponUpdateInScene.h"

namespace {

using namespace engine;

constexpr float kFrame = 1.0f / 30;  ///< s
constexpr int kWeapons = 11;

void BM_MenuFrameWithoutBars(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    e.createObject("Idle");
    for (auto _ : state)
        e.frame(kFrame);
}
BENCHMARK(BM_MenuFrameWithoutBars);

// The bars turn every frame: the weapon on show flips between two of opposite values.
void BM_MenuFrameWithGlidingBars(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    GameObject& g = e.createObject("Bars");
    auto& info = g.addComponent<game::WeaponInfo>();
    Ref<Image>* bars[] = {&info.Bar1, &info.Bar2, &info.Bar3};
    for (auto* bar : bars)
        *bar = &e.createObject("Bar").addComponent<Image>();
    info.time = 100;  // slow enough never to land
    info.Weapon1Range = {1, 1, 1};
    info.Weapon2Range = {0, 0, 0};
    int frame = 0;
    for (auto _ : state) {
        game::WeaponUpdate::CounterForWeapon = (frame++ / 30) % 2;
        e.frame(kFrame);
    }
}
BENCHMARK(BM_MenuFrameWithGlidingBars);

void BM_FittingOfElevenWeapons(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    for (int i = 0; i < kWeapons; ++i)
        for (const char* kind : {"Muzzle_", "Grip_", "Clip_", "Sight_"})
            e.prefs().setFloat(kind + std::to_string(i), 1.0f);
    GameObject& root = e.createObject("Fitting");
    auto& fit = root.addComponent<game::WeaponUpdateInScene>();
    for (int i = 0; i < kWeapons; ++i) {
        GameObject& w = e.createObject("Weapon", &root);
        w.addComponent<game::WeaponBehavior>();
        fit.Weapons.emplace_back(&w);
        for (auto* list : {&fit.Muzzle, &fit.Grip, &fit.Clip, &fit.Sight, &fit.DeactiveMuzzle,
                           &fit.DeactiveGrip, &fit.DeactiveClip, &fit.DeactiveSight})
            list->emplace_back(&e.createObject("Part", &w));
    }
    e.frame(kFrame);
    for (auto _ : state)
        fit.UpdateWeapon();
}
BENCHMARK(BM_FittingOfElevenWeapons);

}  // namespace
