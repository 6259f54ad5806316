// The rig's reach ray on an NPC of the second kind: a melee weapon may stab one that has the
// player behind it, found through the body part's AI.
#include <gtest/gtest.h>

#include "combat/FPSPlayer.h"
#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "enemies/NpcTestWorld.h"

namespace game::testing {
namespace {

struct StabReach {
    const char* name;
    bool melee, behind, alive;
    bool canBackstab;
};

class ReachRay : public NpcTest, public ::testing::WithParamInterface<StabReach> {};

TEST_P(ReachRay, AllowsABackstabOnlyWithAMeleeWeaponOnALivingNpcThatHasThePlayerBehind) {
    const StabReach& c = GetParam();
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Victim", {0, 0, 1.2f}, 2)); };
    start();
    quiet();
    seconds(2);
    WeaponBehavior* w = player().PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(w, nullptr);
    w->meleeSwingDelay = c.melee ? 0.3f : 0;
    npcs[0].ai->playerIsBehind = c.behind;
    if (!c.alive) npcs[0].damage->hitPoints = 0;
    frames(1);
    EXPECT_EQ(player().canBackstab, c.canBackstab);
    if (c.melee) {
        EXPECT_EQ(player().AIComponent.get(), npcs[0].ai);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ReachRay,
                         ::testing::Values(StabReach{"MeleeBehind", true, true, true, true},
                                           StabReach{"MeleeInFront", true, false, true, false},
                                           StabReach{"GunBehind", false, true, true, false},
                                           StabReach{"MeleeDead", true, true, false, false}),
                         [](const auto& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace game::testing
