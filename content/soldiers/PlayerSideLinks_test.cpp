// The player's side as the soldiers' shots reach it in a sniper mission and a mounted-gun
// mission: the sniper rig's damage receiver, the action camera's spare and the gunner's rig.
#include "content/soldiers/PlayerSideLinks.h"

#include <gtest/gtest.h>

#include "combat/DamageManager.h"
#include "combat/FPSPlayer.h"
#include "combat/Gun.h"
#include "combat/IKControlS.h"
#include "content/testing/GameTest.h"
#include "enemies/CharacterStats.h"
#include "enemies/PlayerSide.h"
#include "engine/core/Scene.h"

namespace content::soldiers {
namespace {

// Adds nothing to the base fixture; the tests fetch the side that is already installed on the
// engine.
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
    // Each hit takes 3: 100 falls to 97, 3 falls to 0 and kills, and a rig already at 0 stays
    // there instead of going to -3.
    for (const Hit& h : {Hit{100, 97, false}, Hit{3, 0, true}, Hit{0, 0, true}}) {
        damage->hp = h.hpBefore;
        side.hurtSniper(*sniperRig, 3);
        EXPECT_EQ(damage->hp, h.hpAfter) << "from " << h.hpBefore;
        // A hit of 0 leaves the health alone and serves as a question: the return value tells
        // whether the rig is dead.
        EXPECT_EQ(damage->ApplyDamage(0), h.dead) << "from " << h.hpBefore;
    }

    // The hook looks for the gunner's component instance alone, so a bare object carrying it is
    // enough.
    engine.createObject("Gunner").addComponent<game::IKControlS>();
    frames(1);
    EXPECT_TRUE(side.mountedGun());
}

TEST_F(PlayerSideLinksTest, TheRigsRecordFollowsTheRigAndItsComponents) {
    ASSERT_TRUE(scene([](engine::Scene&) {}));
    frames(1);
    const game::PlayerSide& side = *game::PlayerSide::of(engine);
    // Starts from no rig at all, so the null below does not depend on what the scene set up.
    game::FPSPlayer::Instance = nullptr;
    EXPECT_EQ(side.rigStats(), nullptr);
    auto rig = [&](const char* name) {
        auto& p = engine.createObject(name).addComponent<game::FPSPlayer>();
        p.Sniper = true;  // registers itself and nothing more
        return &p;
    };
    game::FPSPlayer* a = rig("Rig A");
    frames(1);
    game::FPSPlayer::Instance = a;
    // This ask leaves the cache with the rig but no record; the next one must look again and not
    // trust the null.
    EXPECT_EQ(side.rigStats(), nullptr) << "a rig without a record";

    auto* first = &a->gameObject().addComponent<game::CharacterStats>();
    EXPECT_EQ(side.rigStats(), first) << "a record added after the first ask";
    // The frame after the destroy lets the removal take effect. The rig is unchanged, so the cache
    // has to notice the lost record by itself.
    engine.destroy(*first);
    frames(1);
    EXPECT_EQ(side.rigStats(), nullptr) << "the record removed";
    auto* second = &a->gameObject().addComponent<game::CharacterStats>();
    EXPECT_EQ(side.rigStats(), second);

    // Both rigs stay alive with a record each, so the held record remains valid and just the
    // change of Instance tells the cache to look again.
    game::FPSPlayer* b = rig("Rig B");
    auto* other = &b->gameObject().addComponent<game::CharacterStats>();
    frames(1);
    game::FPSPlayer::Instance = b;
    EXPECT_EQ(side.rigStats(), other) << "another rig";
    game::FPSPlayer::Instance = a;
    EXPECT_EQ(side.rigStats(), second) << "back to the first";
    // Rig A and its record still exist, so the null at the end comes from the check of Instance,
    // which goes before the held record.
    engine.destroy(b->gameObject());
    game::FPSPlayer::Instance = nullptr;
    frames(1);
    EXPECT_EQ(side.rigStats(), nullptr);
}

}  // namespace
}  // namespace content::soldiers
