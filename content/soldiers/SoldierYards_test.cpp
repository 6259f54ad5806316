// The soldier yards: the melee and protected templates, and each yard's layout and fight.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "combat/FPSPlayer.h"
#include "content/soldiers/CombatYard.h"
#include "content/soldiers/FriendlyYard.h"
#include "content/soldiers/ProtectYard.h"
#include "content/soldiers/Soldier.h"
#include "content/soldiers/SoldierAnims.h"
#include "content/testing/GameTest.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/CoverPosition.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/weaponmanager.h"
#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "missions/BarForCompletingAndOverGame.h"
#include "missions/EnemyCount.h"
#include "missions/TempGameManager.h"

namespace content::soldiers {
namespace {

using engine::GameObject;
using engine::Vec3;
using State = game::EnemyAI::AIstates;

// Drives whole yards through the real engine: a test loads a scene or builds one, finds its
// objects by name and lets game time run. The component helpers expect the named object to carry
// the component they ask for.
class SoldierYards : public testing::GameTest {
protected:
    // A failed assertion returns from this helper only, so the test itself carries on to its next
    // lookup. The single frame lets the loaded scene run once before anything is measured.
    void open(const char* scene) {
        registerCombatYard(engine.scenes());
        registerFriendlyYard(engine.scenes());
        registerProtectYard(engine.scenes());
        ASSERT_TRUE(engine.loadSceneNow(scene));
        frames(1);
    }
    /// The active object at `path`; a test that names a missing one stops at once.
    GameObject& object(const std::string& path) {
        GameObject* g = engine.find(path);
        if (!g) throw std::runtime_error("no active object " + path);
        return *g;
    }
    /// The weapon pickup of the soldier `name`, found through the soldier (it starts off).
    GameObject& pickupOf(const char* name) {
        GameObject* p = ai(name).WeaponPickup.get();
        if (!p) throw std::runtime_error(std::string("no pickup for ") + name);
        EXPECT_EQ(p->name(), std::string(name) + " Pickup");
        return *p;
    }
    Vec3 at(const std::string& path) { return object(path).transform().position(); }
    game::EnemyAI& ai(const char* name) { return *object(name).getComponent<game::EnemyAI>(); }
    game::AttackBehavior& attack(const char* name) {
        return *object(name).getComponent<game::AttackBehavior>();
    }
    game::CharacterStats& stats(const char* name) {
        return *object(name).getComponent<game::CharacterStats>();
    }
    /// The scene's own rig (the fixture's rig is for scenes it builds itself).
    game::FPSPlayer& fps() {
        game::FPSPlayer* rig = game::FPSPlayer::Instance.get();
        if (!rig) throw std::runtime_error("no player rig");
        return *rig;
    }
    Vec3 playerAt() { return fps().transform().position(); }
    // Distance over the ground with both heights dropped, so a raised pivot or a tall object's
    // centre does not count: (3, 5, 0) and (0, 0, 4) are 5 apart.
    static float flat(const Vec3& a, const Vec3& b) {
        return Vec3::distance({a.x, 0, a.z}, {b.x, 0, b.z});
    }
};

// Follows the knife soldier from template to instance: its flags, the controller with the blow
// event, the receiver of that event, the weapon in hand and the pickup left inactive beside it.
TEST_F(SoldierYards, MeleeTemplateStrikesOnItsClipsEventWithAKnife) {
    ASSERT_TRUE(scene([](engine::Scene& s) {
        GameObject& t = buildMeleeTemplate(s);
        GameObject& g = s.engine().instantiate(t, {0, 0, 5}, {});
        // Named before the pickup is built, because pickupOf expects to find "Melee Pickup".
        g.setName("Melee");
        buildWeaponPickup(s, g);
    }));
    frames(2);
    GameObject& g = object("Melee");
    const auto& a = *g.getComponent<game::EnemyAI>();
    EXPECT_TRUE(a.MeeleEnemy);
    EXPECT_FLOAT_EQ(a.MeeleEnemyStoppingDistance, kMeleeStoppingDistance);
    EXPECT_FALSE(a.MeelePlayerDamaage);
    // The blow clip of the upper body carries the event that sets MeeleHit.
    const auto ctrl = g.getComponent<engine::Animator>()->runtimeAnimatorController();
    ASSERT_TRUE(ctrl);
    // This compares pointers, not contents, so it holds only while meleeSoldierController() hands
    // out one shared graph instead of building another per call.
    EXPECT_EQ(ctrl, meleeSoldierController());
    const engine::AnimatorState* blow = nullptr;
    // The blow may sit in any layer, so all are searched. The pointer kept refers into the
    // controller, which `ctrl` keeps alive for the checks below.
    for (const auto& layer : ctrl->layers)
        if (const engine::AnimatorState* st = layer.findState(kBlow)) blow = st;
    ASSERT_NE(blow, nullptr);
    ASSERT_TRUE(blow->clip);
    ASSERT_EQ(blow->clip->events.size(), 1u);
    EXPECT_EQ(blow->clip->events[0].function, "EnableMeeleAttack");
    // Sent by hand instead of waiting for a swing. The checks above cover the name the clip sends,
    // and this one covers the component that answers to it.
    g.sendMessage("EnableMeeleAttack", {});
    EXPECT_TRUE(g.getComponent<game::AttackBehavior>()->MeeleHit);
    // It holds the knife; the rifle is off.
    const auto& wm = *g.getComponentInChildren<game::AI::weaponmanager>();
    ASSERT_TRUE(wm.ReturnCurrentWeapon());
    EXPECT_EQ(wm.ReturnCurrentWeapon()->weaponModel->name(), kKnife);
    EXPECT_TRUE(wm.ReturnCurrentWeapon()->weaponModel->activeInHierarchy());
    // The rifle is inactive and object() finds active objects only, so it is reached by path from
    // the weapon manager's own object.
    GameObject* rifle = g.getComponentInChildren<game::AI::weaponmanager>()->gameObject().findChild(
        std::string(kWeaponHolder) + "/Rifle");
    ASSERT_NE(rifle, nullptr);
    EXPECT_FALSE(rifle->activeInHierarchy());
    GameObject& pickup = pickupOf("Melee");
    EXPECT_FALSE(pickup.activeSelf());
    EXPECT_FALSE(pickup.isChildOf(g)) << "apart from its soldier: it stays when the body goes";
    EXPECT_LT(flat(pickup.transform().position(), g.transform().position()), 0.01f);
}

// Checks positions just after loading, before the soldiers have had time to move far. The fight
// test below depends on this layout.
TEST_F(SoldierYards, CombatYardIsLaidOutAroundThePlayer) {
    open(kCombatYard);
    const Vec3 player = playerAt();
    EXPECT_NEAR(flat(player, {}), 0, 0.3f);
    EXPECT_NEAR(flat(at(kOpenSoldier.name), player), 15, 0.3f);
    EXPECT_NEAR(flat(at(kCoverC.name), player), 15, 0.3f);
    EXPECT_NEAR(flat(at(kCoverD.name), player), 15, 0.3f);
    GameObject& wall = object("Back Wall");
    EXPECT_NEAR(flat(wall.transform().position(), player), kBackWallDistance, 0.01f);
    EXPECT_NEAR(wall.transform().localScale().y, 1, 1e-4f);
    EXPECT_GT(Vec3::dot(wall.transform().forward(), wall.transform().position() - player), 0)
        << "its forward points away from the player";
    for (int i = 0; i < 3; ++i) {
        const Vec3 b = at("Back Wall/Back/B" + std::to_string(i));
        EXPECT_GT(flat(b, player), kBackWallDistance) << "on the far side";
        if (i > 0) {
            EXPECT_NEAR(flat(b, at("Back Wall/Back/B" + std::to_string(i - 1))), kBackSlotGap,
                        1e-3f);
        }
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_LT(flat(at("Back Wall/Front/F" + std::to_string(i)), player), kBackWallDistance);
    // Cover C and D stand beyond the wall facing the player; no cover is nearer "Open
    // Soldier" than he is.
    for (const Post& p : {kCoverC, kCoverD}) {
        // Beyond the wall means a larger z, as the player stands near the origin.
        EXPECT_GT(at(p.name).z, at("Back Wall").z);
        // The forward vector has length one, so the dot product is the distance times the cosine
        // of the angle between them. Above 0.99 of the distance means facing the player to within
        // about 8 degrees; at 15 m the product must exceed 14.85.
        EXPECT_GT(Vec3::dot(object(p.name).transform().forward(), player - at(p.name)),
                  0.99f * flat(player, at(p.name)));
    }
    // Both walls must be farther from this soldier than his target is, which is what leaves him
    // without cover in the fight test.
    const float toPlayer = flat(at(kOpenSoldier.name), player);
    for (const char* cover : {"Back Wall", "Far Wall"}) {
        EXPECT_NE(object(cover).getComponent<game::CoverPosition>(), nullptr);
        EXPECT_GT(flat(at(cover), at(kOpenSoldier.name)), toPlayer) << cover;
    }
    EXPECT_TRUE(game::TempGameManager::CutsceneOver);
}

// Two soldiers should end up behind the wall in slots of their own while the third fights in the
// open. The state is read once after 14 seconds, so walking to cover and opening fire must both
// fit into that time.
TEST_F(SoldierYards, CombatYardSoldiersFightFromTheRightSideOrInTheOpen) {
    open(kCombatYard);
    const float health = fps().hitPoints;
    seconds(14);
    for (const char* name : {kCoverC.name, kCoverD.name}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ai(name).aiStates, State::attack);
        EXPECT_TRUE(stats(name).hasCover);
        game::CoverBase* slot = attack(name).currentCoverPosition.get();
        ASSERT_NE(slot, nullptr);
        EXPECT_TRUE(slot->backPos) << "the wall between it and the player";
        EXPECT_TRUE(slot->occupied);
        // The parent's name ties the chosen slot to the far-side row B0 to B2 that the layout test
        // measures.
        EXPECT_EQ(slot->position().parent()->name(), "Back");
        EXPECT_LT(flat(at(name), slot->position().transform().position()), 1.2f);
    }
    // Compares the slots themselves: two soldiers must not claim the same one.
    EXPECT_NE(attack(kCoverC.name).currentCoverPosition.get(),
              attack(kCoverD.name).currentCoverPosition.get());
    EXPECT_EQ(ai(kOpenSoldier.name).aiStates, State::attack);
    EXPECT_FALSE(stats(kOpenSoldier.name).hasCover) << "no cover nearer than its target";
    EXPECT_EQ(attack(kOpenSoldier.name).currentCoverPosition.get(), nullptr);
    // A try count past its limit shows that he did search for cover and gave up, which the missing
    // slot alone would not prove.
    EXPECT_GT(attack(kOpenSoldier.name)._curTries, attack(kOpenSoldier.name).maxTries);
    EXPECT_LT(fps().hitPoints, health) << "their shots reach the player";
}

// The player stands 45 m off and cannot be hurt, so the counter has to fall through the buddy's
// own shooting.
TEST_F(SoldierYards, BuddyClearsFriendlyYardAsTheCounterFalls) {
    open(kFriendlyYard);
    EXPECT_NEAR(flat(at(kBuddy), at("Enemy A")), 12, 0.3f);
    EXPECT_NEAR(flat(at(kBuddy), at("Enemy B")), 12, 0.3f);
    EXPECT_NEAR(flat(at(kBuddy), playerAt()), 45, 0.3f);
    EXPECT_TRUE(fps().invulnerable);
    auto* count = object(kEnemyCountObject).getComponent<game::EnemyCount>();
    ASSERT_TRUE(count->EnemyLeft);
    EXPECT_EQ(count->EnemyLeft->text, "2");
    EXPECT_TRUE(count->KillAllEnemies);
    // Taken before the fight, because pickupOf goes through the living soldier's object, which can
    // no longer be relied on once he is dead.
    engine::Ref<GameObject> pickups[] = {&pickupOf("Enemy A"), &pickupOf("Enemy B")};
    for (const auto& p : pickups)
        EXPECT_FALSE(p->activeSelf()) << p->name();

    // One shot in ten flies true at 12 m, and four hits kill: a couple of minutes.
    ASSERT_TRUE(until([&] { return count->Counter <= 0; }, 300)) << "left " << count->Counter;
    // The wait ends at zero or below, so this is the check that two deaths took the counter from 2
    // to exactly 0, with neither counted twice.
    EXPECT_EQ(count->Counter, 0);
    EXPECT_EQ(count->EnemyLeft->text, "0");
    // A friendly soldier's kill does not show the victim's pickup, unlike the player's.
    for (const auto& p : pickups) {
        // The pickup must outlive its soldier; this also guards the dereference on the next line.
        ASSERT_TRUE(p);
        EXPECT_FALSE(p->activeSelf()) << p->name();
    }
    EXPECT_FALSE(stats(kBuddy).health <= 0);
}

// Lets the shooter and the knife soldier empty the protected soldier's bar with nobody stepping
// in, and expects the level to end as lost.
TEST_F(SoldierYards, ProtectYardEndsInAGameOver) {
    open(kProtectYard);
    const std::string protectedName(game::soldier::kProtectedSoldier);
    EXPECT_NEAR(flat(at(protectedName), at(kShooter)), 10, 0.3f);
    EXPECT_NEAR(flat(at(protectedName), at(kKnifeSoldier)), 15, 0.3f);
    EXPECT_NEAR(flat(at(protectedName), playerAt()), 45, 0.3f);
    EXPECT_FALSE(stats(protectedName.c_str()).FriendlyPlayerDamage);
    EXPECT_TRUE(ai(kKnifeSoldier).MeeleEnemy);
    EXPECT_FALSE(ai(kKnifeSoldier).MeelePlayerDamaage);
    engine::Image* bar = game::BarForCompletingAndOverGame::Instance->image();
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(bar->fillAmount, 1);

    const float health = fps().hitPoints;
    // Fetched while it is still active, since the wait below is for it to be switched off and a
    // later search by name would not find it.
    GameObject* manager = engine.find(game::soldier::kEnemyManager);
    ASSERT_NE(manager, nullptr);
    ASSERT_TRUE(until([&] { return !manager->activeSelf(); }, 90)) << bar->fillAmount;
    EXPECT_LE(bar->fillAmount, 0);
    // Exact equality is meant: the level must end through the bar, without the player losing any
    // health.
    EXPECT_EQ(fps().hitPoints, health);
    EXPECT_NE(engine.find("Level End Canvas/GameOver Parent/GameOver"), nullptr)
        << "the over panel shows";
    // The search sees active objects only, so null here means the completion panel is not showing.
    EXPECT_EQ(engine.find("Level End Canvas/GameComplete Parent/GameComplete"), nullptr);
}

// Isolates one knife blow to measure its cost to the bar.
TEST_F(SoldierYards, KnifeAloneDrainsTheBarBlowByBlow) {
    open(kProtectYard);
    ai(kShooter).RunUpdate = false;  // frozen: it never shoots
    engine::Image* bar = game::BarForCompletingAndOverGame::Instance->image();
    ASSERT_NE(bar, nullptr);
    // Stops at the first drop, so the bar should be short by a single blow when it is read.
    ASSERT_TRUE(until([&] { return bar->fillAmount < 1; }, 30));
    EXPECT_LT(flat(at(kKnifeSoldier), at(std::string(game::soldier::kProtectedSoldier))),
              kMeleeStoppingDistance + 0.1f);
    // With the shooter frozen the whole loss is the knife's. Two blows landing before this point,
    // or a blow counted twice, would miss the expected value.
    EXPECT_NEAR(bar->fillAmount, 1 - game::AttackBehavior::kBarBlowLoss, 1e-4f);
}

}  // namespace
}  // namespace content::soldiers
