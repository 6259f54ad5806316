// The dog's perception: the stored choice of dog, which soldiers it tracks, the pick of the
// soldier the player faces and the attack command's gates.
#include "enemies/DogSigth.h"

#include <gtest/gtest.h>

#include "enemies/DogTestWorld.h"
#include "engine/core/Engine.h"
#include "engine/core/math/Quat.h"

namespace game {
namespace {

using testing::DogTest;

// One stored number and its outcome. Dog and registration are separate columns because choose can
// fall back to the default dog and still set Instance.
struct ChoiceCase {
    const char* name;
    int choice;
    int dog;          ///< index of the dog that takes part
    bool registered;  ///< DogSigth.Instance set
    bool emptyEntry = false;
};

class DogChoice : public DogTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(DogChoice, WakesTheChosenDogOnly) {
    const ChoiceCase& c = GetParam();
    // Written before load, since choose reads it in awake. The fixture's start is not used here:
    // it would store its own choice and leave no place to empty a list entry.
    engine.prefs().setInt(pref::kDog, c.choice);
    level = [](engine::Scene& s) {
        floorBox(s, "Walkable", {0, -0.5f, 0}, {120, 1, 120}).addComponent<engine::NavStatic>();
    };
    designer = [&](engine::Scene& s) {
        dogs = content::dog::addDogRig(s, rig, hud, {-1.5f, 0, 0});
        // The hole has to be in the list before choose runs, so it is made while the scene is
        // being built.
        if (c.emptyEntry) dogs.sight->Dogs[size_t(c.choice - 1)] = nullptr;
    };
    load();
    frames(1);
    EXPECT_EQ(sight().Dog.get(), dogs.dogs[size_t(c.dog)]);
    EXPECT_EQ(DogSigth::Instance.get() == dogs.sight, c.registered);
    // Each dog is checked, so a second one left switched on fails the case as well.
    for (int i = 0; i < content::dog::kDogCount; ++i)
        EXPECT_EQ(dogs.dogs[size_t(i)]->activeSelf(), i == c.dog) << "dog " << i + 1;
    EXPECT_EQ(DogScript::Instance.get(), dogs.dogs[size_t(c.dog)]->getComponent<DogScript>());
}

// Number 3 with its entry emptied finds Dogs[2] null, keeps dog 0 and still registers; number 7 is
// above kDogs, so it keeps dog 0 and does not register.
INSTANTIATE_TEST_SUITE_P(Choices, DogChoice,
                         ::testing::Values(ChoiceCase{"first", 1, 0, true},
                                           ChoiceCase{"second", 2, 1, true},
                                           ChoiceCase{"third", 3, 2, true},
                                           ChoiceCase{"fourth", 4, 3, true},
                                           ChoiceCase{"none_stored", 0, 0, false},
                                           ChoiceCase{"out_of_range", 7, 0, false},
                                           ChoiceCase{"empty_entry", 3, 0, true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The refused rows each differ from the enemy row in one value, so a failure points at one
// condition of onTriggerEnter.
struct GateCase {
    const char* name;
    bool canDogKill;
    int team;
    float health;
    bool tracked;
};

class DogSightGate : public DogTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(DogSightGate, TracksOnlyLivingEnemiesTheDogMayKill) {
    const GateCase& c = GetParam();
    posts = {{"Soldier", {0, 0, 8}}};
    start();
    // A soldier that changes after it entered keeps its entry; this one enters afresh.
    CharacterStats& s = *soldiers[0].stats;
    soldiers[0].root->transform().setPosition({0, 0, 40});
    frames(3);
    // An entry left over from start would stay in the list whatever the new values are, and the
    // refused rows would then count 1.
    ASSERT_TRUE(DogSigth::trackingTargets->empty()) << "left the trigger";
    // Changed while the soldier is outside, because the entry handler reads these values once, at
    // the moment of entry.
    s.CanDogKill = c.canDogKill;
    s.team = c.team;
    s.health = c.health;
    soldiers[0].root->transform().setPosition({0, 0, 8});
    frames(3);
    EXPECT_EQ(DogSigth::trackingTargets->size(), c.tracked ? 1u : 0u);
    EXPECT_EQ(sight().DogTarget.get() == soldiers[0].root, c.tracked);
    EXPECT_EQ(dogs.button->activeSelf(), c.tracked);
}

INSTANTIATE_TEST_SUITE_P(Gates, DogSightGate,
                         ::testing::Values(GateCase{"enemy", true, 1, 100, true},
                                           GateCase{"tame", false, 1, 100, false},
                                           GateCase{"own_side", true, 0, 100, false},
                                           GateCase{"dead", true, 1, 0, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The soldier stays alive and straight ahead, so pick alone would keep it; only onTriggerExit can
// clear the target here.
TEST_F(DogTest, LeavingTheTriggerClearsThePickAndHidesTheButton) {
    posts = {{"Soldier", {0, 0, 8}}};
    start();
    ASSERT_EQ(sight().DogTarget.get(), soldiers[0].root);
    ASSERT_TRUE(dogs.button->activeSelf());
    soldiers[0].root->transform().setPosition({0, 0, 30});
    frames(3);
    EXPECT_FALSE(sight().DogTarget);
    EXPECT_FALSE(dogs.button->activeSelf());
    EXPECT_TRUE(DogSigth::trackingTargets->empty());
}

TEST_F(DogTest, PickTakesTheFirstEnteredInSightAndHoldsItAsThePlayerTurns) {
    // Seen from the origin along +z, the first two stand about 5 degrees to either side and
    // equally far away, so only list order can decide between them. The third is about 78 degrees
    // off, beyond the 30 of PlayerSight.
    posts = {{"Near", {-1, 0, 12}}, {"Far", {1, 0, 12}}, {"Aside", {14, 0, 3}}};
    start();
    for (const auto& order : {std::vector<int>{1, 0, 2}, std::vector<int>{2, 0, 1}}) {
        // A living pick would be kept, so it is cleared before each round. The list is refilled by
        // hand to fix the order of entry: 1, 0, 2 must give soldier 1, and 2, 0, 1 must give
        // soldier 0.
        sight().DogTarget = nullptr;
        DogSigth::trackingTargets->clear();
        for (int i : order)
            DogSigth::trackingTargets->emplace_back(soldiers[size_t(i)].stats);
        sight().pick();
        // "Aside" is outside the angle: the first of the others in the list wins.
        const int first = order[0] == 2 ? order[1] : order[0];
        EXPECT_EQ(sight().DogTarget.get(), soldiers[size_t(first)].root);
    }
    // The last round left soldier 0 picked. It is now almost directly behind, yet pick measures
    // the angle only while there is no target.
    rig.player->transform().setRotation(engine::Quat::euler(0, 180, 0));
    sight().pick();
    EXPECT_EQ(sight().DogTarget.get(), soldiers[0].root) << "a pick stays while it lives";
    EXPECT_TRUE(dogs.button->activeSelf());
}

TEST_F(DogTest, ASoldierKilledByAnotherHandDropsFromThePick) {
    posts = {{"Soldier", {0, 0, 8}}, {"Behind", {0, 0, 10}}};
    start();
    ASSERT_EQ(sight().DogTarget.get(), soldiers[0].root);
    // Only the health changes and the list entry stays, so one pick call must both drop the dead
    // target and pass over its entry to reach the second soldier.
    soldiers[0].stats->health = 0;
    sight().pick();
    EXPECT_EQ(sight().DogTarget.get(), soldiers[1].root) << "the dead one is skipped";
    // Below zero must count as dead just like exactly zero.
    soldiers[1].stats->health = -1;
    sight().pick();
    EXPECT_FALSE(sight().DogTarget);
    EXPECT_FALSE(dogs.button->activeSelf());
    // A command on a dead pick sends nothing.
    sight().DogTarget = soldiers[0].root;
    // The target was set by hand and no pick has run since, so it is the health test inside
    // DogAttack that refuses the command.
    sight().DogAttack();
    EXPECT_FALSE(dog().AttackMode);
}

struct CommandCase {
    const char* name;
    float distance;  ///< m from the dog to the player when pressed
    bool picked, attacking;
    bool sent, placed;
};

class DogCommand : public DogTest, public ::testing::WithParamInterface<CommandCase> {};

TEST_P(DogCommand, SendsTheDogFromWhereItIsOrFromThePlayer) {
    const CommandCase& c = GetParam();
    posts = {{"Soldier", {0, 0, 15}}};
    start();
    if (!c.picked) sight().DogTarget = nullptr;
    if (c.attacking) {
        dog().AttackMode = true;
        // A different target makes a refused command visible: had it gone through, Target would
        // have changed to the soldier.
        dog().Target = &engine.createObject("Elsewhere");
    }
    dogAtDistance(c.distance);
    // Taken after the dog is put in place, and no frame runs before the second reading, so any
    // difference comes from DogAttack itself and not from the dog walking.
    const engine::Vec3 before = dogAt();
    sight().DogAttack();
    EXPECT_EQ(dog().AttackMode, c.sent || c.attacking);
    EXPECT_EQ(dog().Target.get() == soldiers[0].root, c.sent);
    const engine::Vec3 after = dogAt();
    if (c.placed) {
        EXPECT_LT(engine::Vec3::distance(after, position()), 1e-3f);
    } else {
        EXPECT_LT(engine::Vec3::distance(after, before), 1e-3f);
    }
}

// The first two rows sit on either side of kPlaceDistance, which counts as far itself. The refused
// rows use 9 m, where a dog moved despite the refusal would show.
INSTANTIATE_TEST_SUITE_P(
    Commands, DogCommand,
    ::testing::Values(CommandCase{"near_runs_from_where_it_is", 7.9f, true, false, true, false},
                      CommandCase{"far_starts_at_the_player", 8.0f, true, false, true, true},
                      CommandCase{"no_pick_only_calls", 9, false, false, false, false},
                      CommandCase{"attacking_only_calls", 9, true, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace game
