// The sniper rig's per-frame cost: a field at 30 frames a second with 60 Hz physics and the
// modules a headless run installs, once with the rig (its look turning, the rifle firing,
// cycling its bolt and reloading, the motor under gravity, an enemy shot's damage now and then)
// and once without it. The difference is the rig. Budget: 10 us a frame.
//
// Then the same during an action shot: the rig with its action camera fires at an objective on
// its line, which is then taken away, so that the slow bullet flies on and meets nothing and
// its fly-in view loops on its path (the shot never ends); forty soldiers stand frozen around.
// The whole frame; the rig and its shot without the soldiers against the empty field on the
// same slowed clocks (0.085 and its physics step), whose difference is the rig's own work in
// the shot (look, rifle and its ramp, motor, damage, the bullet and the path); and the frozen
// soldiers alone on those clocks against the empty field, their share. Budget for the rig's
// own work: 10 us a frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "combat/DamageManager.h"
#include "combat/Gun.h"
#include "combat/GunHanddle.h"
#include "combat/PathFollower.h"
#include "combat/bulletRotation.h"
#include "content/sniper/ActionCamKit.h"
#include "content/sniper/SniperHud.h"
#include "content/sniper/SniperRig.h"
#include "content/soldiers/Soldier.h"
#include "content/testing/GameWorld.h"
#include "enemies/EnemiesManager.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/core/math/Mathf.h"
#include "engine/nav/NavStatic.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "missions/ModelDestroy.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 90;       ///< frames before measuring
constexpr int kShotEvery = 40;    ///< frames between two presses of Fire
constexpr int kDamageEvery = 15;  ///< frames between two enemy shots on the rig

struct Field : content::testing::GameWorld {
    game::DamageManager* damage = nullptr;
    int frame = 0;

    explicit Field(bool withRig) {
        input.each = [this](Input& in) {
            in.setAxis("Mouse X", 0.02f);
            in.setButton("Fire", ++frame % kShotEvery == 0);
        };
        scene([&](Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200});
            const content::sniper::SniperHud hud = content::sniper::buildSniperHud(s);
            if (!withRig) return;
            const content::sniper::SniperRig rig = content::sniper::buildSniperRig(s, hud, {});
            content::sniper::wireSniperHud(hud, *rig.set);
            damage = rig.damage;
            damage->hp = 1 << 30;
        });
        frames(kWarmUp);
    }
    void step() {
        if (damage && frame % kDamageEvery == 0) damage->ApplyDamage(1);
        engine.frame(frameTime);
    }
};

void frames(benchmark::State& state, bool withRig) {
    Field f(withRig);
    for (auto _ : state)
        f.step();
}

void BM_SniperFieldFrameWithRig(benchmark::State& state) {
    frames(state, true);
}
void BM_SniperFieldFrameWithoutRig(benchmark::State& state) {
    frames(state, false);
}

BENCHMARK(BM_SniperFieldFrameWithRig)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SniperFieldFrameWithoutRig)->Unit(benchmark::kMicrosecond);

constexpr int kSoldiers = 40;
constexpr float kObjectiveZ = 60;  ///< m out on the scope's line

/// The field during an action shot, with the rig and its shot, with the frozen soldiers alone,
/// or empty; the two without the rig run on the clocks the rifle's ramp holds during the fly-in.
struct ActionShotField : content::testing::GameWorld {
    bool staged = false;

    ActionShotField(bool withRig, int soldiers) {
        game::GunHanddle* set = nullptr;
        GameObject* objective = nullptr;
        scene([&](Scene& s) {
            floorBox(s, "Ground", {0, -0.5f, 0}, {200, 1, 200}).addComponent<NavStatic>();
            const content::sniper::SniperHud hud = content::sniper::buildSniperHud(s);
            const GameObject& templ =
                content::soldiers::buildSoldierTemplate(s, content::soldiers::Side::Enemy);
            for (int i = 0; i < soldiers; ++i) {
                // Half a step round, so that none stands on the scope's line.
                const float a = (float(i) + 0.5f) * 2 * mathf::kPi / kSoldiers;
                const float r = 30 + float(i % 2) * 8;
                GameObject& g = s.engine().instantiate(templ, {std::sin(a) * r, 0, std::cos(a) * r},
                                                       Quat::identity());
                g.setName("Soldier " + std::to_string(i));
            }
            if (!withRig) return;
            const content::sniper::SniperRig rig = content::sniper::buildSniperRig(s, hud, {});
            content::sniper::wireSniperHud(hud, *rig.set);
            rig.damage->hp = 1 << 30;
            set = rig.set;
            const content::sniper::ActionCam kit = content::sniper::addActionCam(
                s, rig.camera->gameObject(), PhysicsWorld::kDefaultRaycastLayers);
            kit.follower->endOfPathInstruction = EndOfPathInstruction::Loop;
            kit.bullet->maxFlightTime = mathf::kInfinity;
            for (game::Gun* gun : {rig.rifle, rig.carbine}) {
                gun->Model_ActionCam = kit.model;
                gun->bulletslow = kit.bulletslow;
            }
            const float line = content::sniper::kEyeHeight + content::sniper::kSettle;
            objective = &floorBox(s, "Objective", {0, line, kObjectiveZ}, {6, 6, 1});
            objective->addComponent<game::ModelDestroy>().ActiveActionCam = true;
        });
        frames(kWarmUp);
        if (set) {
            set->Shoot();
            staged = game::bulletRotation::insctance && game::Gun::Instance->ActionSlowMotion;
            engine.destroy(*objective);  // the bullet flies on and meets nothing
        } else {
            game::EnemiesManager::GetInstance(engine).FreezeEnemies();
            const float scale = game::Gun::kSlowBase + game::Gun::kSlowFlyIn;
            engine.time().setTimeScale(scale);
            engine.time().setFixedDeltaTime(scale * game::Gun::kSlowFixedStep);
            staged = true;
        }
        frames(kWarmUp);
    }
};

void actionShotFrames(benchmark::State& state, bool withRig, int soldiers) {
    ActionShotField f(withRig, soldiers);
    if (!f.staged) {
        state.SkipWithError("the action shot did not start");
        return;
    }
    for (auto _ : state)
        f.engine.frame(f.frameTime);
    state.counters["time_scale"] = f.engine.time().timeScale();
}

void BM_SniperActionShotFrame(benchmark::State& state) {
    actionShotFrames(state, true, kSoldiers);
}
void BM_SniperActionShotAloneFrame(benchmark::State& state) {
    actionShotFrames(state, true, 0);
}
void BM_SniperFrozenSoldiersSlowFrame(benchmark::State& state) {
    actionShotFrames(state, false, kSoldiers);
}
void BM_SniperSlowEmptyFrame(benchmark::State& state) {
    actionShotFrames(state, false, 0);
}

BENCHMARK(BM_SniperActionShotFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SniperActionShotAloneFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SniperFrozenSoldiersSlowFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SniperSlowEmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
