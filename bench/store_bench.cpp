// The store's costs: a menu frame with the upgrade screen's three gliding stat bars (the same
// frame without the bars is the baseline), the same frame with the dog screen's step as well
// (four dogs, their gates and the gliding camera; budget 5 us), and the mission-start fitting
// of eleven weapons with every attachment bought (budget 10 us).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "combat/WeaponBehavior.h"
#include "content/shell/DogScreen.h"
#include "content/ui/UiBuilder.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Prefs.h"
#include "engine/ui/Image.h"
#include "store/DogSelection.h"
#include "store/StoreNames.h"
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

/// Three stat bars that turn every frame: the weapon on show flips between two of opposite
/// values, slowly enough never to land.
void addGlidingBars(Engine& e) {
    GameObject& g = e.createObject("Bars");
    auto& info = g.addComponent<game::WeaponInfo>();
    Ref<Image>* bars[] = {&info.Bar1, &info.Bar2, &info.Bar3};
    for (auto* bar : bars)
        *bar = &e.createObject("Bar").addComponent<Image>();
    info.time = 100;
    info.Weapon1Range = {1, 1, 1};
    info.Weapon2Range = {0, 0, 0};
}

void BM_MenuFrameWithGlidingBars(benchmark::State& state) {
    Engine e;
    e.log().setEcho(false);
    addGlidingBars(e);
    int frame = 0;
    for (auto _ : state) {
        game::WeaponUpdate::CounterForWeapon = (frame++ / 30) % 2;
        e.frame(kFrame);
    }
}
BENCHMARK(BM_MenuFrameWithGlidingBars);

// The menu's dog screen as content builds it, every dog available, browsed on every 1.5 s:
// one dog runs out of its cage (a second at 200 units a second) and greets, the one before
// runs back, the gates open and close and the camera glides; the clip players and gate
// animators run in the animation module, as in the menu.
void BM_MenuFrameWithDogScreenAndGlidingBars(benchmark::State& state) {
    constexpr int kBrowseFrames = 45;
    Engine e;
    e.log().setEcho(false);
    e.addSystem<AnimationSystem>(e);
    for (int i = 0; i < game::DogSelection::kDogs; ++i)
        e.prefs().setInt(game::pref::dogKey(i), 1);
    content::ui::UiBuilder ui(*e.activeScene());
    GameObject& canvas = ui.canvas("Canvas");
    GameObject& panel = ui.panel("DogSelection", canvas, {0, 0, 0, 0});
    content::shell::buildDogScreen(ui, panel, e.createObject("Main Camera"));
    auto& dogs = *panel.getComponent<game::DogSelection>();
    addGlidingBars(e);
    int frame = 0, running = 0;
    for (auto _ : state) {
        game::WeaponUpdate::CounterForWeapon = (frame / 30) % 2;
        if (frame++ % kBrowseFrames == 0) dogs.NextButton();
        e.frame(kFrame);
        running += dogs.distanceToTarget >= game::DogSelection::kArrival;
    }
    // The share of frames with the chosen dog on its way out (about two thirds).
    state.counters["running"] = double(running) / std::max(frame, 1);
}
BENCHMARK(BM_MenuFrameWithDogScreenAndGlidingBars);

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
