// The rig's body plays every move the weapons ask of it: a melee weapon's two swings and the
// off-hand strike each run their own state of the arms' layer, with no unknown trigger.
#include "content/rig/RigBodyAnims.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "content/range/FiringRange.h"
#include "content/rig/RigWeapons.h"
#include "content/testing/GameWorld.h"
#include "engine/anim/Animator.h"

namespace content::rig {
namespace {

constexpr int kKnifeSlot = 2;

struct BodyMoves : content::testing::GameWorld {
    BodyMoves() {
        scene(content::range::build);  // the range's rig holds every weapon
        seconds(2.5f);                 // past the level's first 2 s
    }
    game::WeaponBehavior& held() {
        return *game::PlayerWeapons::Instance->CurrentWeaponBehaviorComponent;
    }
    void select(int slot) {
        game::PlayerWeapons& inv = *game::PlayerWeapons::Instance.get();
        inv.startRoutine(inv.SelectWeapon(slot));
        seconds(2);
    }
    /// Presses `button` and gathers the states the body's arms layer passes through.
    std::set<std::string> statesAfter(const char* button) {
        engine::Animator* body = held().PlayerModelAnim.get();
        EXPECT_NE(body, nullptr);
        std::set<std::string> seen;
        if (!body) return seen;
        const int layer = body->layerIndex("Offhand");
        input.press(button);
        for (int i = 0; i < 30; ++i) {
            frames(1);
            seen.insert(body->getCurrentStateInfo(layer).name);
        }
        return seen;
    }
};

TEST(RigBodyAnims, TheSwingsAndTheOffhandStrikePlayOnTheBody) {
    BodyMoves w;
    w.engine.log().clear();
    w.select(kKnifeSlot);
    ASSERT_EQ(game::PlayerWeapons::Instance->currentWeapon, kKnifeSlot);
    EXPECT_TRUE(w.statesAfter("Fire").count("SwingLeft"));
    EXPECT_TRUE(w.statesAfter("Fire").count("SwingRight")) << "the next swing comes back";
    w.select(kStartWeapon);
    EXPECT_TRUE(w.statesAfter("Melee Attack").count("OffhandMelee"));
    EXPECT_FALSE(w.engine.log().contains("no parameter"));
}

}  // namespace
}  // namespace content::rig
