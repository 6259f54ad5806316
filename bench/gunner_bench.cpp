// The mounted gun's shot: the casing thrown, the muzzle flash and the hit resolved, then the
// sweep that alerts the soldiers round the gun, among 40 soldiers (root capsule and chest box
// each) on rings at 10, 27, 44 and 61 m. Once with the aim on a wall (the sweep alone finds the 20
// soldiers within 28 m, put back to unalerted each time), once on a soldier's chest (its damage,
// alert and chase as well). Budget: 10 us a shot.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat/CombatNames.h"
#include "combat/CoolDownImageMachineGun.h"
#include "combat/TurretFiring.h"
#include "combat/TurretRotation.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"

namespace {

using namespace engine;

constexpr int kSoldiers = 40;
constexpr int kRings = 4;
constexpr float kFirstRing = 10, kRingStep = 17;  ///< m

struct Post : content::testing::GameWorld {
    game::TurretFiring* firing = nullptr;
    std::vector<game::CharacterStats*> soldiers;
    std::vector<GameObject*> casings;
    GameObject* wall = nullptr;

    Post() {
        engine.time().setFixedDeltaTime(kStep);
        scene([this](Scene& s) {
            floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200});
            wall = &floorBox(s, "Wall", {0, 1, 80}, {10, 3, 1});
            GameObject& gun = s.create("Gun");
            gun.transform().setPosition({0, 1.2f, 0});
            GameObject& base = s.create("Base", &gun);
            s.create("Barrels", &base);
            auto& rotation = gun.addComponent<game::TurretRotation>();
            rotation.AutoPopulateBaseAndBarrels();
            firing = &gun.addComponent<game::TurretFiring>();
            gun.addComponent<game::CharacterStats>();
            for (size_t i = 0; i < game::TurretFiring::kCasings; ++i) {
                GameObject& c = s.create("Casing");
                c.addComponent<BoxCollider>().setSize({0.02f, 0.02f, 0.05f});
                c.addComponent<Rigidbody>();
                firing->BulletCasing.emplace_back(&c);
                casings.push_back(&c);
            }
            for (int i = 0; i < kSoldiers; ++i) {
                const float r = kFirstRing + kRingStep * float(i % kRings);
                const float a = float(i) * 2.4f;  // spread round the gun
                GameObject& root = s.create("Soldier " + std::to_string(i));
                root.setLayer(game::layer::kSoldier);
                root.transform().setPosition({r * std::sin(a), 0, r * std::cos(a)});
                root.addComponent<CapsuleCollider>();
                soldiers.push_back(&root.addComponent<game::CharacterStats>());
                root.addComponent<game::EnemyAI>();
                GameObject& chest = s.create("Chest", &root);
                chest.setLayer(game::soldier::kBodyPartLayer);
                chest.setTag(std::string(game::tag::kFlesh));
                chest.transform().setLocalPosition({0, 1.3f, 0});
                chest.addComponent<BoxCollider>();
            }
        });
        frames(2);
    }

    void rearm() {
        casings[0]->setActive(false);  // one casing back each shot: every shot throws one
        for (game::CharacterStats* s : soldiers) {
            s->alert = false;
            s->health = 100;
        }
    }
};

void BM_ShotOnAWallWithItsSweep(benchmark::State& state) {
    Post p;
    game::TurretAimHit hit;
    hit.gameObject = p.wall;
    hit.point = p.wall->transform().position();
    for (auto _ : state) {
        p.rearm();
        game::TurretRotation::hit2 = hit;
        p.firing->Fire();
    }
}

void BM_ShotOnASoldierWithItsSweep(benchmark::State& state) {
    Post p;
    GameObject& chest = *p.soldiers[0]->gameObject().findChild("Chest");
    game::TurretAimHit hit;
    hit.gameObject = &chest;
    hit.tag = chest.tag();
    hit.point = chest.transform().position();
    for (auto _ : state) {
        p.rearm();
        game::TurretRotation::hit2 = hit;
        p.firing->Fire();
    }
}

/// As the wall shot, with every soldier already alert and no casing to throw: the sweep's query
/// and tests alone.
void BM_ShotOnAWallNothingToAlert(benchmark::State& state) {
    Post p;
    game::TurretAimHit hit;
    hit.gameObject = p.wall;
    for (auto _ : state) {
        game::TurretRotation::hit2 = hit;
        p.firing->Fire();
    }
}

void BM_RearmOnly(benchmark::State& state) {
    Post p;
    for (auto _ : state)
        p.rearm();
}

BENCHMARK(BM_ShotOnAWallWithItsSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotOnASoldierWithItsSweep)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ShotOnAWallNothingToAlert)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RearmOnly)->Unit(benchmark::kMicrosecond);

}  // namespace
