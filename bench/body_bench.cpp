// The player's body and inventory per frame: the rig on the game test world running forward
// with the view turning and a weapon switch every half second, once with the body (its update,
// both animators, the late bending), its first-person copy and the inventory, and once with
// the body and its copy switched off and the inventory disabled. The difference is their
// cost. Budget: 8 us a frame.
#include <benchmark/benchmark.h>

#include "combat/PlayerCharacter.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameWorld.h"
#include "engine/physics/PhysicsWorld.h"

namespace {

using namespace engine;

constexpr int kWarmUp = 60;        ///< frames before measuring (past the start's switch)
constexpr int kSwitchFrames = 15;  ///< frames between switches (half a second)

struct Runner : content::testing::GameWorld {
    game::PlayerWeapons* inventory = nullptr;
    int frame = 0;

    explicit Runner(bool withBody) {
        input.each = [](Input& in) {
            in.setAxis("Joystick Move Y", 1);
            in.setAxis("Mouse X", 0.3f);
        };
        load();
        inventory = rig.weapons->getComponent<game::PlayerWeapons>();
        inventory->behaviourAt(content::rig::kRifleSlot)->haveWeapon = true;
        frames(kWarmUp);
        if (!withBody) {
            auto* body = rig.body->getComponent<game::PlayerCharacter>();
            if (body->fpBodyObj) body->fpBodyObj->setActive(false);
            rig.body->setActive(false);
            inventory->setEnabled(false);
            inventory = nullptr;
        }
    }

    void step() {
        if (inventory && ++frame % kSwitchFrames == 0) {
            const int next = inventory->currentWeapon == content::rig::kStartWeapon
                                 ? content::rig::kRifleSlot
                                 : content::rig::kStartWeapon;
            inventory->startRoutine(inventory->SelectWeapon(next));
        }
        engine.frame(frameTime);
    }
};

void run(benchmark::State& state, bool withBody) {
    Runner r(withBody);
    for (auto _ : state)
        r.step();
}

void BM_RunningFrameWithBodyAndInventory(benchmark::State& state) {
    run(state, true);
}
void BM_RunningFrameWithoutBodyAndInventory(benchmark::State& state) {
    run(state, false);
}

BENCHMARK(BM_RunningFrameWithBodyAndInventory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunningFrameWithoutBodyAndInventory)->Unit(benchmark::kMicrosecond);

}  // namespace
