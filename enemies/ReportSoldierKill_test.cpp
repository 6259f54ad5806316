// The kill bookkeeping: every step of the body-shot and head-shot rows on one soldier, every
// caller's row against the fixtures that change what it does, the counter's guard and boss
// rule, the gunners' and tanks' counters, and a soldier with no AI, cover, marker or dog.
#include "enemies/ReportSoldierKill.h"

#include <gtest/gtest.h>

#include "combat/Hit_Body.h"
#include "content/testing/GameTest.h"
#include "enemies/AlliesBehavior.h"
#include "enemies/AttackBehavior.h"
#include "enemies/CharacterStats.h"
#include "enemies/CoverBase.h"
#include "enemies/DogScript.h"
#include "enemies/DogSigth.h"
#include "enemies/EnemiesManager.h"
#include "enemies/EnemyAI.h"
#include "enemies/EnemyNames.h"
#include "enemies/EnemySightSphere.h"
#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/ui/Marker.h"
#include "engine/ui/Text.h"
#include "missions/EnemyCount.h"
#include "missions/EnemyCount1.h"
#include "missions/EnemyTankCount.h"
#include "missions/GameOverAndCompleteHandler.h"
#include "missions/KillAllEnemies_EnemiesInstantiatingMission.h"
#include "store/StoreNames.h"

namespace game {
namespace {

using Kill = ReportSoldierKill;

// Builds two soldiers 3 units apart, a friendly soldier, a dog and the soldiers' counter, and
// links them so that a kill of soldier A has something to change in each step. SetUp lets one
// frame pass for the components to start and then overwrites the values the tests rely on. Soldier
// B is mostly the control: a row run on A should leave B listed and tracked.
class KillTest : public content::testing::GameTest {
protected:
    // Raw pointers, good only while the objects live. A test that waits past the removal of the
    // body keeps an engine::Ref and checks that instead.
    struct Soldier {
        engine::GameObject* root = nullptr;
        engine::GameObject *head = nullptr, *chest = nullptr, *afterDeath = nullptr,
                           *pickup = nullptr;
        CharacterStats* stats = nullptr;
        EnemyAI* ai = nullptr;
        CoverBase* cover = nullptr;
        engine::Marker* marker = nullptr;
    };
    Soldier a, b;
    CharacterStats* player = nullptr;
    EnemyCount* counter = nullptr;
    engine::Text* enemyLeft = nullptr;
    EnemySightSphere* friendlySight = nullptr;
    DogScript* dog = nullptr;
    DogSigth* dogSight = nullptr;

    // The parts start in the state opposite to what a kill should leave: the low capsule off, the
    // pickup inactive, the slot occupied. The pickup and the cover slot are not children of the
    // root, so they do not depend on the body staying in the scene.
    static Soldier soldier(engine::Scene& s, const char* name, float x) {
        Soldier d;
        d.root = &s.create(name);
        d.root->setLayer(soldier::kLayer);
        d.root->transform().setPosition({x, 0, 10});
        d.root->addComponent<engine::CapsuleCollider>();
        d.stats = &d.root->addComponent<CharacterStats>();
        d.ai = &d.root->addComponent<EnemyAI>();
        d.root->addComponent<AttackBehavior>();
        d.root->addComponent<AlliesBehavior>();
        d.head = &s.create(std::string(soldier::kHead), d.root);
        d.head->addComponent<engine::CapsuleCollider>();
        d.head->addComponent<Hit_Body>();
        d.chest = &s.create("Chest", d.root);
        d.chest->addComponent<engine::CapsuleCollider>();
        d.chest->addComponent<Hit_Body>();
        d.afterDeath = &s.create("Low capsule", d.root);
        d.afterDeath->addComponent<engine::CapsuleCollider>().setEnabled(false);
        d.pickup = &s.create("Pickup");
        d.pickup->setActive(false);
        d.cover = &s.create("Cover slot").addComponent<CoverBase>();
        // Both flags are set, so that freeing the slot can be seen to clear one and keep the
        // other.
        d.cover->occupied = d.cover->backPos = true;
        d.marker = &s.create("Marker", d.root).addComponent<engine::Marker>();
        // The kill steps find these parts through the AI's fields, not by searching the children,
        // so a soldier without these links would skip the head, capsule and pickup changes.
        d.ai->Head = d.head;
        d.ai->AfterDeadCollider = {d.afterDeath};
        d.ai->WeaponPickup = d.pickup;
        // The body-shot test relies on this list when it expects Hit_Body to be gone from the head
        // and chest a frame after death.
        d.stats->GameObjectsWhichScriptsYouWantToDeactive = {d.head, d.chest};
        return d;
    }

    void SetUp() override {
        engine.prefs().setInt(pref::kDog, 1);  // a chosen dog registers its perception
        ASSERT_TRUE(scene([&](engine::Scene& s) {
            s.create("End").addComponent<GameOverAndCompleteHandler>();
            player = &s.create("Player").addComponent<CharacterStats>();
            a = soldier(s, "Soldier A", 0);
            b = soldier(s, "Soldier B", 3);
            engine::GameObject& friendly = s.create("Friend");
            friendly.addComponent<CharacterStats>();
            friendly.addComponent<EnemyAI>().PlayerSoldier = true;
            friendlySight = &s.create("Sight", &friendly).addComponent<EnemySightSphere>();
            dog = &s.create("Dog").addComponent<DogScript>();
            dogSight = &s.create("Dog sight").addComponent<DogSigth>();
            counter = &s.create("Counter").addComponent<EnemyCount>();
            counter->KillAllEnemies = true;
            enemyLeft = &s.create("Enemy left").addComponent<engine::Text>();
            counter->EnemyLeft = enemyLeft;
        }));
        frames(1);  // the soldiers start: stats, the manager, the friendly soldier
        // A counter without a mission controller starts at its children with the boss rule;
        // these cases count two soldiers in a plain mission.
        counter->Counter = 2;
        counter->BossLevel = false;
        for (Soldier* d : {&a, &b})
            d->root->getComponent<AttackBehavior>()->currentCoverPosition = d->cover;
        // The dog and its sight both hunt A, while the lists hold A and B. A step that clears too
        // little or too much then shows up in the target or in the list size.
        dog->Target = a.root;
        dogSight->DogTarget = a.root;
        DogSigth::trackingTargets.get() = {a.stats, b.stats};
        friendlySight->trackingTargets = {a.stats, b.stats};
        // The friendly soldier hunts B, not A, so a test can tell whether removing A also drops a
        // target that is someone else.
        friendlySight->enAI->target = b.stats;
    }
    // The instance is dereferenced without a test, so a call needs a live manager, which exists
    // after the first frame of SetUp.
    EnemiesManager& manager() { return *EnemiesManager::instance.get(); }
    bool listed(const EnemyAI* ai) {
        for (const auto& e : manager().AllEnemies)
            if (e.get() == ai) return true;
        return false;
    }
};

TEST_F(KillTest, ABodyShotKillRunsItsEightSteps) {
    ASSERT_TRUE(listed(a.ai));
    // Given a known state first, so that finding patrol again at the end shows the row ran no
    // alert.
    a.ai->aiStates = EnemyAI::AIstates::patrol;
    Kill::run(*a.root, Kill::playerBodyShot(player, a.chest));

    EXPECT_FALSE(a.cover->occupied);  // 3
    EXPECT_TRUE(a.cover->backPos) << "a freed back slot stays a back slot";
    EXPECT_FALSE(a.marker->enabled());  // 4
    EXPECT_FALSE(dog->Target);          // 5
    EXPECT_FALSE(dogSight->DogTarget);
    ASSERT_EQ(DogSigth::trackingTargets.get().size(), 1u);
    EXPECT_EQ(DogSigth::trackingTargets.get()[0].get(), b.stats);
    EXPECT_EQ(counter->Counter, 1);  // 7
    EXPECT_EQ(enemyLeft->text, "1");
    EXPECT_FALSE(a.stats->EnemyNotDied);
    EXPECT_TRUE(a.pickup->activeSelf());  // 8
    EXPECT_FALSE(listed(a.ai));           // 9
    EXPECT_TRUE(listed(b.ai));
    EXPECT_FALSE(a.ai->enabled());                                             // 10
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()->enabled());  // 11: off
    EXPECT_TRUE(a.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());

    // Not in this row: the alert (run per damage stage) and the friendly soldier's list.
    EXPECT_EQ(a.ai->aiStates, EnemyAI::AIstates::patrol);
    EXPECT_EQ(friendlySight->trackingTargets.size(), 2u);

    frames(1);
    EXPECT_FALSE(a.head->getComponent<Hit_Body>());
    EXPECT_FALSE(a.chest->getComponent<Hit_Body>());
    EXPECT_TRUE(a.head->getComponent<engine::CapsuleCollider>()) << "switched off, not removed";
    // Reads as null once the object is destroyed, whereas a.root would be left dangling.
    const engine::Ref<engine::GameObject> body = a.root;
    // A tenth of a second over the 5 s delay leaves room for the frame in which the removal
    // happens.
    seconds(5.1f);
    EXPECT_FALSE(body) << "the body is removed 5 s after death";
}

TEST_F(KillTest, TheBodyShotsAlertSendsTheVictimAfterThePlayer) {
    // The alert is run alone because the body-shot mask does not contain it; run with the same
    // options would change none of these fields.
    Kill::runStep(Kill::kAlert, *a.root, Kill::playerBodyShot(player, a.chest));
    EXPECT_TRUE(a.stats->alert);
    EXPECT_EQ(a.stats->alertLevel, 100);
    EXPECT_EQ(a.ai->target.get(), player);
    EXPECT_EQ(a.ai->aiStates, EnemyAI::AIstates::chase);

    // B now becomes the victim. Its flags are set before the test of TargetOtherthenPlayer ends
    // the alert, so alert turns true while target stays null. The scene has no mission controller,
    // unlike the two tests that expect an alert on A to reach B.
    b.ai->TargetOtherthenPlayer = true;
    Kill::runStep(Kill::kAlert, *b.root, Kill::playerBodyShot(player, b.chest));
    EXPECT_TRUE(b.stats->alert) << "flags for every victim";
    EXPECT_FALSE(b.ai->target) << "a hostage hunter is not turned";
    EXPECT_NE(b.ai->aiStates, EnemyAI::AIstates::chase);
}

TEST_F(KillTest, AFriendlySoldierDropsItsTargetWhenAnEnemyIsShot) {
    // The chest is passed as the part hit while the list holds the stats of the root, so the
    // removal has to get from a body part to its soldier.
    Kill::runStep(Kill::kLeaveFriendly, *a.root, Kill::playerBodyShot(player, a.chest));
    ASSERT_EQ(friendlySight->trackingTargets.size(), 1u);
    EXPECT_EQ(friendlySight->trackingTargets[0].get(), b.stats);
    EXPECT_FALSE(friendlySight->enAI->target) << "dropped though it hunted another";
}

TEST_F(KillTest, AHeadShotKillAlertsOnlyTheOthersAndRemovesTheHeadCapsule) {
    Kill::run(*a.root, Kill::playerHeadShot(player, a.head));
    EXPECT_FALSE(a.stats->alert) << "the victim's own alert is left alone";
    EXPECT_FALSE(a.ai->target);
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_TRUE(a.pickup->activeSelf());
    // In the frame of the kill the capsule is still there but disabled; it is gone after the next
    // frame. Checking both moments covers later shots in the same frame as well as the final
    // removal.
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()->enabled());
    EXPECT_TRUE(a.afterDeath->getComponent<engine::CapsuleCollider>()->enabled());
    frames(1);
    EXPECT_FALSE(a.head->getComponent<engine::CapsuleCollider>()) << "the hit capsule is removed";
    EXPECT_TRUE(a.chest->getComponent<engine::CapsuleCollider>());
}

// The counter goes 2, 1, 1, 0: the second run on A finds EnemyNotDied already false, and B brings
// its own flag. B is killed through another row, which shows that the guard belongs to the victim
// and not to the options.
TEST_F(KillTest, ASoldierIsCountedOnceAndTheLastKillCompletesTheLevel) {
    const Kill::Options body = Kill::playerBodyShot(player, a.chest);
    Kill::run(*a.root, body);
    Kill::run(*a.root, body);  // the second damage stage of the same shot
    EXPECT_EQ(counter->Counter, 1);
    Kill::run(*b.root, Kill::playerHeadShot(player, b.head));
    EXPECT_EQ(counter->Counter, 0);
    EXPECT_EQ(enemyLeft->text, "0");
    // Completion is delayed by 1 s, so the flag is read a little after that.
    seconds(1.1f);
    EXPECT_TRUE(GameOverAndCompleteHandler::Instance->IsGameComplete)
        << "no open objective markers: complete 1 s later";
}

// One row of the counter rules. counterAfter is measured from the 2 that SetUp writes, so 2 means
// the kill was not counted and 1 that it was.
struct CounterCase {
    const char* name;
    bool killAll, bossLevel;
    const char* victimName;
    int counterAfter;
};

class CounterTest : public KillTest, public ::testing::WithParamInterface<CounterCase> {};

TEST_P(CounterTest, Counter) {
    const CounterCase& c = GetParam();
    counter->KillAllEnemies = c.killAll;
    counter->BossLevel = c.bossLevel;
    // The boss rule compares the name of the root object, so renaming it is enough to turn soldier
    // A into the boss.
    a.root->setName(c.victimName);
    // The counting step alone, so the soldier is neither killed nor taken off any list in these
    // cases.
    Kill::runStep(Kill::kCount, *a.root, Kill::playerBodyShot(player, a.chest));
    EXPECT_EQ(counter->Counter, c.counterAfter);
}

// In a boss mission the same kill leaves 2 for "Soldier" and 1 for "Boss". The case names become
// part of the test names, so they must be unique and use letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rules, CounterTest,
    ::testing::Values(CounterCase{"counts", true, false, "Soldier", 1},
                      CounterCase{"not_a_kill_all_mission", false, false, "Soldier", 2},
                      CounterCase{"boss_mission_spares_a_soldier", true, true, "Soldier", 2},
                      CounterCase{"boss_mission_counts_the_boss", true, true, "Boss", 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The victim has stats and nothing else, and the singletons are cleared below. The counting and
// dog steps then return at their first test, and the steps that need an AI are skipped, which
// leaves the death sequence.
TEST_F(KillTest, ABareVictimWithNothingAroundItStillDies) {
    engine::GameObject& bare = engine.createObject("Bare");
    auto& stats = bare.addComponent<CharacterStats>();
    EnemyCount::Instance = nullptr;
    DogScript::Instance = nullptr;
    EnemyAI::PlayerSoldr = nullptr;
    Kill::run(bare, Kill::playerHeadShot(player, nullptr));
    // The second run repeats KillCharacter on a soldier already dead. The body must still be
    // removed after the usual delay.
    Kill::run(bare, Kill::playerBodyShot(player, nullptr));
    EXPECT_TRUE(stats.enabled()) << "the stats stay on for the dead state";
    const engine::Ref<engine::GameObject> gone = &bare;
    seconds(5.1f);
    EXPECT_FALSE(gone);
}

// State of the head capsule after a row: still enabled, disabled but present, or no longer on the
// object.
enum class Head { On, Off, Removed };

// One killer's row, what is changed in the fixture before it, and what must be left after it. The
// defaults describe the plainest kill, the mounted gun's: counted, unlisted and dead, with pickup,
// dog and capsules untouched. A case states just where it differs from that.
struct RowCase {
    const char* name;
    // Called with the player and the head of soldier A, so rows that use a hit object get the
    // head.
    Kill::Options (*row)(CharacterStats* player, engine::GameObject* hit);
    // The fixture.
    bool bossLevel = false;
    const char* victimName = "Soldier A";
    bool countedBefore = false;  ///< an earlier kill already counted the victim
    bool withDog = true;
    // What the row leaves.
    int counter = 1;
    bool pickup = false, listed = false, dead = true;
    Head head = Head::On;
    bool afterDeath = false, dogCleared = false, friendlyDropped = false, alerted = false;
};

// Runs the same checks over each killer's row, so a changed step mask or option shows up as one
// failed field in one named case.
class RowTest : public KillTest, public ::testing::WithParamInterface<RowCase> {};

TEST_P(RowTest, LeavesTheMissionAsItsRowSays) {
    const RowCase& c = GetParam();
    counter->BossLevel = c.bossLevel;
    a.root->setName(c.victimName);
    // A false flag is what an earlier guarded kill leaves behind, so the case needs no real first
    // kill.
    a.stats->EnemyNotDied = !c.countedBefore;
    // Both components go, and a frame passes so that their removal is complete before the row
    // looks for a dog.
    if (!c.withDog) {
        engine.destroy(*dog);
        engine.destroy(*dogSight);
        frames(1);
    }
    Kill::run(*a.root, c.row(player, a.head));
    frames(1);  // removals happen at the frame's end

    EXPECT_EQ(counter->Counter, c.counter);
    EXPECT_EQ(a.pickup->activeSelf(), c.pickup);
    EXPECT_EQ(listed(a.ai), c.listed);
    // A disabled EnemyAI stands for death here, as it does in the body-shot test.
    EXPECT_EQ(!a.ai->enabled(), c.dead);
    auto* head = a.head->getComponent<engine::CapsuleCollider>();
    // A removed capsule reads as null, so its enabled state is compared only when it is still
    // there.
    EXPECT_EQ(head == nullptr, c.head == Head::Removed);
    if (head) {
        EXPECT_EQ(head->enabled(), c.head == Head::On);
    }
    EXPECT_EQ(a.afterDeath->getComponent<engine::CapsuleCollider>()->enabled(), c.afterDeath);
    // After the dog has been destroyed this pointer must not be followed, so the check is left out
    // for that case.
    if (c.withDog) {
        EXPECT_EQ(!dog->Target, c.dogCleared);
    }
    // The list starts with A and B; a size of 1 means that A was dropped.
    EXPECT_EQ(friendlySight->trackingTargets.size() == 1, c.friendlyDropped);
    // The victim's own flag, not its allies'. No case expects it to be true, because the rows that
    // contain step 2 all use the allies-only form.
    EXPECT_EQ(a.stats->alert, c.alerted);
    EXPECT_TRUE(listed(b.ai)) << "the other soldier is left alone";
}

// This and the wrappers below give the factories one signature, so that a plain function pointer
// fits in RowCase. Arguments a factory does not take are dropped.
Kill::Options body(CharacterStats* p, engine::GameObject* hit) {
    return Kill::playerBodyShot(p, hit);
}
Kill::Options head(CharacterStats* p, engine::GameObject* hit) {
    return Kill::playerHeadShot(p, hit);
}
Kill::Options blast(CharacterStats* p, engine::GameObject*) {
    return Kill::blast(p);
}
// The player stands in for the gun as well. The row has no step 2, so neither target is read here;
// a separate test checks which is which.
Kill::Options mountedGun(CharacterStats* p, engine::GameObject*) {
    return Kill::mountedGun(p, p);
}
Kill::Options timeBomb(CharacterStats* p, engine::GameObject*) {
    return Kill::timeBomb(p);
}
Kill::Options blastButton(CharacterStats* p, engine::GameObject*) {
    return Kill::blastButton(p);
}
Kill::Options friendlyShot(CharacterStats* p, engine::GameObject* hit) {
    return Kill::friendlyShot(p, hit);
}
Kill::Options dogBite(CharacterStats*, engine::GameObject*) {
    return Kill::dogBite();
}
Kill::Options goalZone(CharacterStats*, engine::GameObject*) {
    return Kill::goalZone();
}

// Starts from the defaults of RowCase, so a case that changes nothing expects a plain kill.
RowCase row(const char* name, Kill::Options (*fn)(CharacterStats*, engine::GameObject*)) {
    RowCase c;
    c.name = name;
    c.row = fn;
    return c;
}
// Takes the case by value and returns the changed copy, which lets a whole case be written as one
// expression inside the table.
template <class F>
RowCase with(RowCase c, F change) {
    change(c);
    return c;
}

INSTANTIATE_TEST_SUITE_P(
    Callers, RowTest,
    ::testing::Values(with(row("body_shot", body),
                           [](RowCase& c) {
                               // Steps 8, 5 and 11 in that order: pickup shown, dog's target
                               // cleared, low capsule on. The friendly soldier's list stays whole
                               // because step 6 is not in the row.
                               c.pickup = c.dogCleared = c.afterDeath = true;
                               c.head = Head::Off;
                           }),
                      with(row("head_shot", head),
                           [](RowCase& c) {
                               c.pickup = c.dogCleared = c.afterDeath = true;
                               c.head = Head::Removed;
                           }),
                      with(row("blast", blast),
                           [](RowCase& c) {
                               c.pickup = c.dogCleared = c.afterDeath = true;
                               c.head = Head::Removed;
                           }),
                      with(row("mounted_gun", mountedGun), [](RowCase&) {}),
                      with(row("time_bomb", timeBomb),
                           [](RowCase& c) {
                               // afterDeath keeps its default of false, because this row switches
                               // the after-death capsules off in its options.
                               c.pickup = c.dogCleared = true;
                               c.head = Head::Removed;
                           }),
                      with(row("blast_button", blastButton),
                           [](RowCase& c) {
                               // The row has steps 2, 5 and 7 alone. The soldier is counted and
                               // the dog let go, but it stays alive, listed and with its head
                               // capsule on.
                               c.listed = true;
                               c.dead = false;
                               c.dogCleared = true;
                           }),
                      with(row("friendly_shot", friendlyShot),
                           [](RowCase& c) { c.dogCleared = c.friendlyDropped = true; }),
                      with(row("dog_bite", dogBite),
                           [](RowCase& c) { c.pickup = c.dogCleared = true; }),
                      // The bite's count has no guard: the dog itself never bites the dead.
                      with(row("dog_bite_over_a_counted_body", dogBite),
                           [](RowCase& c) {
                               // The expected counter stays at the default 1: it goes from 2 to 1
                               // although the flag says the victim was counted before.
                               c.countedBefore = true;
                               c.pickup = c.dogCleared = true;
                           }),
                      with(row("goal_zone", goalZone),
                           [](RowCase& c) {
                               // dogCleared stays false, as step 5 is not in the row and the dog
                               // goes on pointing at the victim.
                               c.pickup = c.afterDeath = true;
                               c.head = Head::Removed;
                           }),
                      // The fixtures that change a row.
                      with(row("body_shot_spares_a_soldier_in_a_boss_mission", body),
                           [](RowCase& c) {
                               // "Soldier A" is not the boss, so the counter stays at 2. The test
                               // sits inside the counting step, so the rest of the row runs as
                               // usual.
                               c.bossLevel = true;
                               c.counter = 2;
                               c.pickup = c.dogCleared = c.afterDeath = true;
                               c.head = Head::Off;
                           }),
                      with(row("blast_counts_any_soldier_in_a_boss_mission", blast),
                           [](RowCase& c) {
                               // The blast has no boss test, so the default counter of 1 holds
                               // even here.
                               c.bossLevel = true;
                               c.pickup = c.dogCleared = c.afterDeath = true;
                               c.head = Head::Removed;
                           }),
                      with(row("goal_zone_keeps_the_boss_head", goalZone),
                           [](RowCase& c) {
                               // Named "Boss", the victim passes the boss test and the counter
                               // goes to 1. The same name keeps its head capsule on, while the low
                               // capsule is still enabled.
                               c.bossLevel = true;
                               c.victimName = "Boss";
                               c.pickup = c.afterDeath = true;
                           }),
                      with(row("time_bomb_over_a_counted_body", timeBomb),
                           [](RowCase& c) {
                               // With the flag already cleared, the guard returns before the
                               // counter is lowered and it stays at 2. The other steps do not ask
                               // the guard, so the body is treated as after a first kill.
                               c.countedBefore = true;
                               c.counter = 2;
                               c.pickup = c.dogCleared = true;
                               c.head = Head::Removed;
                           }),
                      with(row("blast_button_over_a_counted_body", blastButton),
                           [](RowCase& c) {
                               c.countedBefore = true;
                               c.counter = 2;
                               c.listed = true;
                               c.dead = false;
                               c.dogCleared = true;
                           }),
                      with(row("dog_bite_without_a_dog", dogBite),
                           [](RowCase& c) {
                               // With no dog, leaveDog returns at once and the steps after it must
                               // still run. dogCleared is not checked in this case.
                               c.withDog = false;
                               c.pickup = true;
                           })),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KillTest, TheTimeBombAlertsTheOthersASecondTimeAndLeavesTheBodyAtMinusOne) {
    // The tests that expect an alert on A to reach B add this controller and let it start first.
    engine.createObject("Mission").addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
    frames(1);  // the controller registers when it starts
    Kill::run(*a.root, Kill::timeBomb(player));
    // B lies within both alert ranges, 40 and 20, so its flag cannot tell one call from the other.
    // The health of -1 is set only along with the second alert and shows that this part of step 5
    // ran.
    EXPECT_EQ(a.stats->health, -1);
    EXPECT_TRUE(b.stats->alert) << "soldier B, 3 away, is alerted";
}

// The gun and the player are different objects here, so the two targets cannot be confused. The
// allies' target is not null and is used for the call to B, while A gets alertTarget.
TEST_F(KillTest, TheMountedGunSendsTheVictimAfterTheGunAndTheOthersAfterThePlayer) {
    engine.createObject("Mission").addComponent<KillAllEnemies_EnemiesInstantiatingMission>();
    frames(1);  // the controller registers when it starts
    CharacterStats* gun = &engine.createObject("Gun").addComponent<CharacterStats>();
    Kill::runStep(Kill::kAlert, *a.root, Kill::mountedGun(gun, player));
    EXPECT_EQ(a.ai->target.get(), gun);
    EXPECT_EQ(a.ai->aiStates, EnemyAI::AIstates::chase);
    EXPECT_EQ(b.ai->target.get(), player);
}

// Of the dog's steps 1, 5, 7, 8, 9 and 10, steps 8 and 9 need an AI and step 10 is told to require
// one. What is left for this victim is the count.
TEST_F(KillTest, AVictimWithoutAIGetsOnlyTheStepsThatNeedNone) {
    engine::GameObject& bare = engine.createObject("Bare");
    auto& stats = bare.addComponent<CharacterStats>();
    Kill::run(bare, Kill::dogBite());
    EXPECT_EQ(counter->Counter, 1);
    EXPECT_TRUE(stats.EnemyNotDied) << "the dog's count neither reads nor clears it";
    const engine::Ref<engine::GameObject> kept = &bare;
    // The same wait after which a killed body is gone in the other tests, so a surviving object
    // means no death sequence was started.
    seconds(5.1f);
    EXPECT_TRUE(kept) << "the dog's row runs no death sequence for it";

    // A null victim has no engine to log on, which is why this overload is given one.
    Kill::run(engine, nullptr, Kill::dogBite());
    engine::GameObject& nothing = engine.createObject("No stats");
    Kill::run(nothing, Kill::blast(player));
    EXPECT_EQ(counter->Counter, 1) << "no victim, or one without stats: nothing done";
}

// The counter goes 2, 1, 1, 0: a guarded kill, a repeat stopped by the flag, then an unguarded
// kill that ignores it. Soldier A serves as the victim all three times, since the gunners' counter
// asks only for stats and the flag.
TEST_F(KillTest, GunnersAreCountedOnceWhenGuardedAndTheLastCompletesTheLevel) {
    engine::GameObject& gunners = engine.createObject("Gunners");
    engine.createObject("G1", &gunners);
    engine.createObject("G2", &gunners);
    auto& c1 = gunners.addComponent<EnemyCount1>();
    // The two children are counted when the component starts, so they have to exist before this
    // frame.
    frames(1);
    ASSERT_EQ(c1.Counter, 2) << "one gunner a child";
    c1.KillAllEnemies = true;
    Kill::run(*a.root, Kill::gunnerKill(true));
    Kill::run(*a.root, Kill::gunnerKill(true));
    EXPECT_EQ(c1.Counter, 1);
    Kill::run(*a.root, Kill::gunnerKill(false));
    EXPECT_EQ(c1.Counter, 0) << "the unguarded rule counts again";
    EXPECT_EQ(counter->Counter, 2) << "the soldiers' counter is not touched";
    seconds(2.1f);
    EXPECT_TRUE(GameOverAndCompleteHandler::Instance->IsGameComplete);
}

TEST_F(KillTest, TanksCountDownOnTheReadOutAndTheLastCompletesTheLevelLater) {
    engine::GameObject& column = engine.createObject("Tanks");
    engine.createObject("Tank 1", &column);
    engine.createObject("Tank 2", &column);
    auto& tanks = column.addComponent<EnemyTankCount>();
    auto& text = engine.createObject("Tank text").addComponent<engine::Text>();
    // Linked before the first frame, so that the read-out is already filled when it is checked.
    tanks.TextObj = &text.gameObject();
    frames(1);
    EXPECT_EQ(text.text, " 2 / 2");
    engine::GameObject& tank = engine.createObject("Tank");  // no stats: a tank has none
    Kill::run(tank, Kill::tankKill());
    EXPECT_EQ(text.text, " 1 / 2");
    // The same tank can be used again because the tank count has no guard; the read-out goes from
    // 1 to 0.
    Kill::run(tank, Kill::tankKill());
    EXPECT_EQ(text.text, " 0 / 2");
    // The two waits bracket the delay: not complete after 2.9 s, complete after 3.1 s.
    seconds(2.9f);
    EXPECT_FALSE(GameOverAndCompleteHandler::Instance->IsGameComplete);
    seconds(0.2f);
    EXPECT_TRUE(GameOverAndCompleteHandler::Instance->IsGameComplete);
}

}  // namespace
}  // namespace game
