// A rocket's blast among 40 soldiers and 20 props, 12 colliders within its 7 m: the blast
// routine alone (the sphere query, a cover ray per object, the amount, the layer's row: the
// soldiers' alert and damage, the crates' damage), and the whole burst of a rocket striking the
// ground (the 60 m sweep for cars and gunners over everything, then the blast). Goal: the blast
// under 25 us. Nobody dies, so every iteration does the same work.
#include <benchmark/benchmark.h>

#include <string>

#include "combat/BreakableObject.h"
#include "combat/CombatNames.h"
#include "combat/Projectile.h"
#include "combat/ProjectileBlast.h"
#include "combat/rocket.h"
#include "content/testing/GameWorld.h"
#include "enemies/CharacterStats.h"
#include "enemies/EnemyAI.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"

namespace {

using namespace engine;

constexpr int kSoldiers = 40, kProps = 20;
constexpr int kSoldiersNear = 4, kPropsNear = 3;  ///< within the blast: with the floor, 12
constexpr float kLots = 1e9f;                     ///< health and hit points nothing uses up
const Vec3 kBurst{0, 1, 0};

struct Yard : content::testing::GameWorld {
    std::vector<game::CharacterStats*> soldiers;
    Collider* floor = nullptr;

    Yard() {
        scene([this](Scene& s) {
            engine.time().setFixedDeltaTime(kStep);
            floor =
                floorBox(s, "Floor", {0, -0.5f, 0}, {200, 1, 200}, "Dirt").getComponent<Collider>();
            for (int i = 0; i < kSoldiers; ++i)
                soldier(s, i);
            for (int i = 0; i < kProps; ++i)
                prop(s, i);
        });
        frames(2);
        for (game::CharacterStats* s : soldiers)
            s->health = kLots;  // after their AI's start
    }

    /// The first kSoldiersNear stand 2-5 m from the burst, the rest 15-60 m out.
    void soldier(Scene& s, int i) {
        GameObject& root = s.create("Soldier " + std::to_string(i));
        root.setLayer(game::layer::kSoldier);
        const float r = i < kSoldiersNear ? 2.f + float(i) : 15.f + float(i);
        const float a = float(i) * 0.9f;
        root.transform().setPosition({r * std::cos(a), 0, r * std::sin(a)});
        root.addComponent<CapsuleCollider>().setCenter({0, 0.9f, 0});
        soldiers.push_back(&root.addComponent<game::CharacterStats>());
        auto& ai = root.addComponent<game::EnemyAI>();
        GameObject& head = s.create("Head", &root);
        head.setLayer(game::soldier::kBodyPartLayer);
        head.transform().setLocalPosition({0, 1.65f, 0});
        head.addComponent<CapsuleCollider>().setRadius(0.12f);
        ai.Head = &head;
    }

    /// The first kPropsNear stand 3-5 m from the burst, the rest 20-40 m out.
    static void prop(Scene& s, int i) {
        GameObject& g = s.create("Crate " + std::to_string(i));
        g.setLayer(game::layer::kProp);
        const float r = i < kPropsNear ? 3.f + float(i) : 20.f + float(i);
        const float a = 0.4f + float(i) * 1.3f;
        g.transform().setPosition({r * std::cos(a), 0.5f, r * std::sin(a)});
        g.addComponent<BoxCollider>();
        g.addComponent<MeshRenderer>(PrimitiveType::Box);
        g.addComponent<game::BreakableObject>().hitPoints = kLots;
    }

    int collidersInReach() {
        return int(engine.system<PhysicsWorld>()->overlapSphere(kBurst, 7).size());
    }
};

void BM_RocketBlast(benchmark::State& state) {
    Yard y;
    GameObject& g = y.engine.createObject("Burst");
    g.transform().setPosition(kBurst);
    auto& p = g.addComponent<game::Projectile>();
    y.frames(1);
    bool warned = false;
    const game::ProjectileBlast::Settings settings{};
    int damaged = 0;
    for (auto _ : state)
        damaged = game::ProjectileBlast::run(p, settings, warned).damaged;
    state.counters["colliders"] = y.collidersInReach();
    state.counters["damaged"] = damaged;
}

void BM_RocketBurstOnTheGround(benchmark::State& state) {
    Yard y;
    Collision ground;
    ground.collider = y.floor;
    ground.gameObject = &y.floor->gameObject();
    for (auto _ : state) {
        state.PauseTiming();
        GameObject& g = y.engine.createObject("Rocket");
        g.transform().setPosition(kBurst);
        g.addComponent<Rigidbody>().setUseGravity(false);
        auto& r = g.addComponent<game::rocket>();
        state.ResumeTiming();
        r.onCollisionEnter(ground);
        state.PauseTiming();
        y.frames(1);  // the spent rocket goes
        state.ResumeTiming();
    }
}

BENCHMARK(BM_RocketBlast)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_RocketBurstOnTheGround)
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(500)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
