// The player's side as the soldiers' shots reach it in a sniper mission and a mounted-gun
// mission: the sniper rig's damage receiver, the action camera's spare and the gunner's rig.
#include "content/soldiers/PlayerSideLinks.h"

#include <gtest/gtest.h>

#include "combat/DamageManager.h"
#include "combat/Gun.h"
#include "combat/IKControlS.h"
#include "content/testing/GameTest.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Scene.h"

namespace content::soldiers {
namespace {

class PlayerSideLinksTest : public content::testing::GameTest {};

TEST_F(PlayerSideLinksTest, ShotsReachTheSniperRigUntilItDiesAndTheHooksSeeTheRigs) {
    game::DamageManager* damage = nullptr;
    engine::GameObject* sniperRig = nullptr;
    game::Gun* gun = nullptr;
    ASSERT_TRUE(scene([&](engine::Scene& s) {
        sniperRig = &s.create("Sniper rig");
        damage = &s.create("Body", sniperRig).addComponent<game::DamageManager>();
        gun = &s.create("Rifle", sniperRig).addComponent<game::Gun>();
    }));
    frames(1);
    const game::PlayerSide& side = *game::PlayerSide::of(engine);
    EXPECT_FALSE(side.mountedGun());
    EXPECT_FALSE(side.actionCamera());
    gun->ActionSlowMotion = true;
    EXPECT_TRUE(side.actionCamera());

    struct Hit {
        int hpBefore, hpAfter;
        bool dead;
    };
    for (const Hit& h : {Hit{100, 97, false}, Hit{3, 0, true}, Hit{0, 0, true}}) {
        damage->hp = h.hpBefore;
        side.hurtSniper(*sniperRig, 3);
        EXPECT_EQ(damage->hp, h.hpAfter) << "from " << h.hpBefore;
        EXPECT_EQ(damage->ApplyDamage(0), h.dead) << "from " << h.hpBefore;
    }

    engine.createObject("Gunner").addComponent<game::IKControlS>();
    frames(1);
    EXPECT_TRUE(side.mountedGun());
}

}  // namespace
}  // namespace content::soldiers
