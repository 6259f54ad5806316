// The held weapon's cost. A firing lane: the rig at 30 frames a second with its 60 Hz physics,
// a stone wall 15 m ahead, and the start weapon set up as a light automatic (10 rounds a
// second) with its flash and light, tracers, pooled shells, marks and firing sound. Its frame
// is measured twice with the trigger held, once with the weapon (WeaponBehavior, Ironsights,
// WeaponPivot, GunSway) and once with those four switched off; the difference is the weapon
// with everything it spawns. Budget: 8 us. Then one 8-pellet shotgun shot resolved against the
// wall (aim and hit casts, impacts, marks, tracers). Budget: 25 us.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/FadeOutDecals.h"
#include "combat/GunSway.h"
#include "combat/Ironsights.h"
#include "combat/PlayerWeapons.h"
#include "combat/ShellEjection.h"
#include "combat/WeaponBehavior.h"
#include "combat/WeaponEffects.h"
#include "combat/WeaponPivot.h"
#include "combat/YoltObjectPool.h"
#include "content/rig/RigPool.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameWorld.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 90;  ///< frames before measuring (past the level's first two seconds)
constexpr int kMarks = 1, kShells = 2;
constexpr int kMarkCopies = 120, kShellCopies = 30;  ///< more than live at 10 rounds a second
constexpr float kWall = 15;                          ///< m to the wall's face

std::shared_ptr<const AudioClip> silence(float seconds) {
    return std::make_shared<AudioClip>("shot", 1, 48000,
                                       std::vector<float>(size_t(seconds * 48000), 0.f));
}

ParticleSystem& particles(Scene& s, const char* name) {
    auto& p = s.create(name).addComponent<ParticleSystem>();
    p.playOnAwake = false;
    p.rateOverTime = 1;
    p.startLifetime = 0.3f;
    return p;
}

struct Lane : content::testing::GameWorld {
    game::WeaponBehavior* gun = nullptr;

    explicit Lane(int pellets) {
        level = [](Scene& s) {
            floorBox(s, "Wall", {0, 1.6f, kWall + 0.5f}, {20, 6, 1}, "Stone");
            GameObject& mark = s.createTemplate("BulletMark");
            GameObject& decal = s.create("Decal", &mark);
            decal.addComponent<MeshRenderer>(PrimitiveType::Quad);
            decal.addComponent<game::FadeOutDecals>();
            GameObject& shell = s.createTemplate("Shell");
            shell.transform().setLocalScale({0.01f, 0.01f, 0.03f});
            shell.addComponent<BoxCollider>();
            shell.addComponent<Rigidbody>().setMass(content::rig::kShellMass);
            shell.addComponent<game::ShellEjection>();
            content::rig::setUpSpentShell(s, shell);
            auto& pool = s.create("Pool").addComponent<game::YoltObjectPool>();
            pool.objRegistry.resize(3);
            pool.objRegistry[kMarks].templateObj = &mark;
            pool.objRegistry[kMarks].poolSize = kMarkCopies;
            pool.objRegistry[kShells].templateObj = &shell;
            pool.objRegistry[kShells].poolSize = kShellCopies;
            pool.objRegistry[kShells].ignorePlayerCollision = true;
        };
        designer = [this, pellets](Scene& s) {
            auto& inv = *rig.weapons->getComponent<game::PlayerWeapons>();
            game::WeaponBehavior& w =
                *inv.weaponOrder[content::rig::kStartWeapon]->getComponent<game::WeaponBehavior>();
            GameObject& flash = s.create("Muzzle Flash", &w.gameObject());
            flash.transform().setLocalPosition({0, 0.03f, 0.3f});
            flash.addComponent<MeshRenderer>(PrimitiveType::Quad);
            GameObject& light = s.create("Muzzle Light", &w.gameObject());
            light.addComponent<Light>().type = LightType::Point;
            GameObject& eject = s.create("Eject", &w.gameObject());
            eject.transform().setLocalPosition({0.05f, 0.02f, 0.1f});
            w.muzzleFlash = &flash;
            w.muzzleLightObj = &light;
            w.shellEjectPosition = &eject;
            w.playerWeapons = &inv;
            w.fireSnd = silence(0.3f);
            w.semiAuto = pellets > 1;
            w.fireRate = 0.1f;
            w.projectileCount = pellets;
            w.shotSpread = pellets > 1 ? 0.05f : 0.01f;
            w.bulletsLeft = w.bulletsPerClip = w.bulletsToReload = 1 << 30;  // never reloads
            w.spawnShell = true;
            w.shellRBPoolIndex = kShells;
            w.useWeaponKick = false;
            w.tracerDist = 2;
            auto& fx = *rig.weapons->getComponent<game::WeaponEffects>();
            fx.stoneMarksID = {kMarks};
            fx.stoneImpact = &particles(s, "Stone Impact").gameObject();
            fx.playerTracerParticles = &particles(s, "Tracers");
            gun = &w;
        };
        load();
        frames(kWarmUp);
    }

    void holdFire() {
        input.each = [](Input& in) { in.setButton("Fire", true); };
    }
    void withoutWeapon() {
        gun->gameObject().setActive(false);
        for (auto* b : engine.findObjectsOfType<game::Ironsights>())
            b->setEnabled(false);
        for (auto* b : engine.findObjectsOfType<game::WeaponPivot>())
            b->setEnabled(false);
        for (auto* b : engine.findObjectsOfType<game::GunSway>())
            b->setEnabled(false);
    }
};

void firingFrames(benchmark::State& state, bool withWeapon) {
    Lane lane(1);
    if (!withWeapon) lane.withoutWeapon();
    lane.holdFire();
    lane.frames(30);  // the fire, shells and marks reach their steady state
    const int before = lane.gun->bulletsLeft;
    const auto frame0 = lane.engine.time().frameCount();
    for (auto _ : state)
        lane.engine.frame(lane.frameTime);
    const double frames = double(lane.engine.time().frameCount() - frame0);
    state.counters["rounds_per_s"] =
        double(before - lane.gun->bulletsLeft) / (frames * double(lane.frameTime));
}

void BM_FiringLaneFrameWithWeapon(benchmark::State& state) {
    firingFrames(state, true);
}
void BM_FiringLaneFrameWithoutWeapon(benchmark::State& state) {
    firingFrames(state, false);
}

void BM_ShotgunShotResolved(benchmark::State& state) {
    Lane lane(8);
    game::WeaponBehavior& w = *lane.gun;
    for (auto _ : state)
        w.startRoutine(w.FireOneShot());
}

BENCHMARK(BM_FiringLaneFrameWithWeapon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FiringLaneFrameWithoutWeapon)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotgunShotResolved)->Unit(benchmark::kMicrosecond);

}  // namespace
