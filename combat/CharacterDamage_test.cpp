/*
 * Puts NPCs into a small scene, hits them through ApplyDamage, either directly or by way of a body
 * part, and checks hit points, AI state, logs and what is left after death. A test assigns `yard`
 * first, because the NPCs are built when start() runs, and touches `npcs` only afterwards. The
 * tables vary one condition at a time against a row that triggers the effect, so a failing row
 * names the rule that broke. Tests of what death leaves behind let two frames pass before they
 * look for it.
 */
#include "combat/CharacterDamage.h"

#include <gtest/gtest.h>

#include <cmath>

#include "combat/PlayerWeapons.h"
#include "combat/WeaponBehavior.h"
#include "enemies/NpcTestWorld.h"
#include "engine/core/Log.h"

namespace game::testing {
namespace {

using engine::Vec3;

// Blast is no attacker of its own: it borrows the rival's transform and differs in the explosion
// flag alone.
enum class From { Player, Rival, Ally, Blast };

struct ReactCase {
    const char* name;
    float hpBefore;
    From from;
    bool reacts;
};

class Reaction : public NpcTest, public ::testing::WithParamInterface<ReactCase> {};

// Makes one hit of 1 point and compares the victim's damaged flag, target and playerAttacked with
// what the row predicts.
TEST_P(Reaction, TurnsOnItsAttackerOnlyBelowTheShareBeforeTheHit) {
    const ReactCase& c = GetParam();
    // Victim and Ally are both built with 2 and Rival with 3; that argument is what sets a friend
    // apart from an enemy here.
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Victim", {0, 0, 6}, 2));
        npcs.push_back(npc(s, "Rival", {4, 0, 6}, 3));
        npcs.push_back(npc(s, "Ally", {-4, 0, 6}, 2));
    };
    start();
    quiet();
    CharacterDamage& d = *npcs[0].damage;
    // Lowered directly, with the full value left alone, so 64 is a share of 0.64, just under
    // kReactBelow (0.65), and 66 is just over it.
    d.hitPoints = c.hpBefore;
    engine::Transform* attacker = c.from == From::Player ? &rig.player->transform()
                                  : c.from == From::Ally ? &npcs[2].root->transform()
                                                         : &npcs[1].root->transform();
    d.ApplyDamage(1, {0, 0, 1}, attacker->position(), attacker, c.from == From::Player,
                  c.from == From::Blast, nullptr, 0);
    AIR& ai = *npcs[0].ai;
    EXPECT_EQ(ai.damaged, c.reacts);
    // Without a reaction the target must be null, so the victim has to enter the hit with no
    // target at all.
    engine::GameObject* expected = !c.reacts ? nullptr : &attacker->gameObject();
    EXPECT_EQ(ai.target.get(), expected);
    // A rival's hit makes the victim react too, but must not mark the player as the aggressor.
    EXPECT_EQ(ai.playerAttacked, c.reacts && c.from == From::Player);
}

// The ally and blast rows start at 40, far below the threshold, so it is the attacker's side or
// the explosion flag that holds the reaction back, not the hit points.
INSTANTIATE_TEST_SUITE_P(Table, Reaction,
                         ::testing::Values(ReactCase{"PlayerAt66", 66, From::Player, false},
                                           ReactCase{"PlayerAt64", 64, From::Player, true},
                                           ReactCase{"RivalAt64", 64, From::Rival, true},
                                           ReactCase{"AllyAt40", 40, From::Ally, false},
                                           ReactCase{"BlastAt40", 40, From::Blast, false}),
                         [](const auto& i) { return std::string(i.param.name); });

struct StabCase {
    const char* name;
    bool isPlayer, isExplosion, behind;
    float loss;
};

class Backstab : public NpcTest, public ::testing::WithParamInterface<StabCase> {};

// The attacker passed is the player's transform in all rows, even NpcShotBehind, so the isPlayer
// flag has to decide and not the transform.
TEST_P(Backstab, OnlyThePlayersOwnSwingFromBehindDealsThirtyTwoTimes) {
    const StabCase& c = GetParam();
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Guard", {0, 0, 3}, 2)); };
    start();
    WeaponBehavior* w = player().PlayerWeaponsComponent->CurrentWeaponBehaviorComponent.get();
    ASSERT_NE(w, nullptr);
    // Set alike for all rows, which leaves the three flags as the only difference between them.
    w->meleeSwingDelay = 0.3f;
    npcs[0].ai->playerIsBehind = c.behind;
    npcs[0].damage->ApplyDamage(2, {0, 0, 1}, position(), &rig.player->transform(), c.isPlayer,
                                c.isExplosion, nullptr, 0);
    // The stab takes 2 * 32 = 64 of 100 points, so the guard survives and the loss can be read. A
    // base damage of 4 would ask for 128 and kill it.
    EXPECT_FLOAT_EQ(100 - npcs[0].damage->hitPoints, c.loss);
}

// The first row meets all three conditions; the others each break exactly one and must fall back
// to the plain 2 points.
INSTANTIATE_TEST_SUITE_P(Table, Backstab,
                         ::testing::Values(StabCase{"PlayerBehind", true, false, true, 64},
                                           StabCase{"PlayerInFront", true, false, false, 2},
                                           StabCase{"NpcShotBehind", false, false, true, 2},
                                           StabCase{"PlayerBlastBehind", true, true, true, 2}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcTest, OneBodyDiesOnceIntoACorpseInItsPose) {
    engine::GameObject* corpseTemplate = nullptr;
    yard = [&](engine::Scene& s) {
        npcs.push_back(npc(s, "Red", {0, 0, 6}, 2));
        corpseTemplate = &corpse(s);
        npcs[0].damage->deadReplacement = corpseTemplate;
    };
    start();
    // Moves the head to an odd place so that a corpse left in its template's pose would fail the
    // comparison below.
    npcs[0].head->transform().setLocalPosition({0.2f, 1.5f, 0.1f});
    // Saved before the hit, since the NPC that owns this head is gone by the time the corpse is
    // checked.
    const Vec3 head = npcs[0].head->transform().position();
    EXPECT_EQ(registry().Npcs.size(), 1u);
    // An NPC's shot has no direction: the corpse is still pushed by nothing that is NaN.
    npcs[0].damage->ApplyDamage(500, {}, {3, 1, 6}, nullptr, false, false, nullptr, 0);
    // A second deadly hit within the same frame must not spawn another corpse; the count below
    // expects one.
    npcs[0].damage->ApplyDamage(500, {}, {3, 1, 6}, nullptr, false, false, nullptr, 0);
    // Checked before a frame has run: the NPC has to leave the registry during the hit itself, not
    // when its object goes away.
    EXPECT_TRUE(registry().Npcs.empty());
    frames(2);
    auto corpses = engine.findObjectsOfType<RemoveBody>(true);
    ASSERT_EQ(corpses.size(), 1u);
    EXPECT_FALSE(corpses[0]->enabled()) << "removeBody is off";
    engine::GameObject& c = corpses[0]->gameObject();
    EXPECT_LT((c.findChild("Head")->transform().position() - head).length(), 1e-3f);
    EXPECT_EQ(engine.find("Red"), nullptr);
    const Vec3 v = c.findChild("Chest")->getComponent<engine::Rigidbody>()->velocity();
    EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
}

TEST_F(NpcTest, TwoBodiesFallAsARagdollAndDropTheGun) {
    yard = [&](engine::Scene& s) {
        npcs.push_back(npc(s, "Blue", {0, 0, 6}, 3, true));
        engine::GameObject& gun = s.create("Gun", npcs[0].root);
        gun.transform().setLocalPosition({0.3f, 1.2f, 0.3f});
        engine::GameObject& item = s.createTemplate("GunItem");
        item.addComponent<engine::BoxCollider>().setSize({0.1f, 0.1f, 0.6f});
        item.addComponent<engine::Rigidbody>();
        // `gunObj` is the gun in the NPC's hands, `gunItem` the template to drop, and `gunInst`
        // the dropped copy that death has to fill in.
        npcs[0].damage->gunObj = &gun;
        npcs[0].damage->gunItem = &item;
    };
    start();
    CharacterDamage& d = *npcs[0].damage;
    ASSERT_EQ(d.bodies.size(), 2u);
    for (const auto& b : d.bodies)
        EXPECT_TRUE(b->isKinematic()) << "alive, the animator moves the parts";
    d.ApplyDamage(500, {0, 0, 1}, position(), &rig.player->transform(), true, false,
                  d.bodies[0].get(), 2);
    frames(2);
    // Unlike the corpse case, the NPC's own object stays, because its bodies become the ragdoll;
    // only its AI and gun behaviours are switched off.
    EXPECT_NE(engine.find("Blue"), nullptr);
    EXPECT_FALSE(npcs[0].ai->enabled());
    EXPECT_FALSE(npcs[0].gun->enabled());
    for (const auto& b : d.bodies)
        EXPECT_FALSE(b->isKinematic());
    // The held gun is hidden as the dropped one appears, so there is one visible gun and not two.
    EXPECT_FALSE(d.gunObj->activeSelf());
    ASSERT_TRUE(d.gunInst);
    EXPECT_TRUE(d.gunInst->activeInHierarchy());
}

// ---------------------------------------------------------------------------------------------
// Body parts

TEST_F(NpcTest, APartMultipliesOnlyThePlayersDamage) {
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Red", {0, 0, 6}, 2)); };
    start();
    LocationDamage& head = *npcs[0].headPart;
    // The player's 10 points count double on this part (100 to 80), while the NPC's 10 below count
    // once (80 to 70). Both hits land on the same NPC, so the second result builds on the first.
    head.ApplyDamage(10, {0, 0, 1}, position(), &rig.player->transform(), true, false);
    EXPECT_FLOAT_EQ(npcs[0].damage->hitPoints, 80);
    head.ApplyDamage(10, {}, position(), nullptr, false, false);
    EXPECT_FLOAT_EQ(npcs[0].damage->hitPoints, 70);
}

struct HeadShotCase {
    const char* name;
    float distance;
    bool explosion, plays;
};

class HeadShot : public NpcTest, public ::testing::WithParamInterface<HeadShotCase> {};

TEST_P(HeadShot, PlaysOnANearKillThatIsNoBlast) {
    const HeadShotCase& c = GetParam();
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Red", {0, 0, 6}, 2));
        npcs[0].headPart->headShot = clip("headshot");
    };
    start();
    LocationDamage& head = *npcs[0].headPart;
    // Places the shot `distance` metres from the head along -z, which makes the row's number the
    // exact range. The limit lies somewhere between the 10 that plays and the 16 that does not.
    const Vec3 from = head.transform().position() + Vec3{0, 0, -c.distance};
    // 500 points kill whatever the part's multiplier adds, so range and explosion flag alone
    // decide the sound.
    head.ApplyDamage(500, {0, 0, 1}, from, &rig.player->transform(), true, c.explosion);
    EXPECT_EQ(head.headShotState, c.plays);
}

INSTANTIATE_TEST_SUITE_P(Table, HeadShot,
                         ::testing::Values(HeadShotCase{"Near", 10, false, true},
                                           HeadShotCase{"Far", 16, false, false},
                                           HeadShotCase{"Blast", 10, true, false}),
                         [](const auto& i) { return std::string(i.param.name); });

TEST_F(NpcTest, APartWithoutItsAILogsAndIgnoresTheHit) {
    yard = [this](engine::Scene& s) {
        npcs.push_back(npc(s, "Red", {0, 0, 6}, 2));
        // Cleared while the scene is being built, so the part never has the reference once the
        // game runs.
        npcs[0].headPart->AIComponent = nullptr;
    };
    start();
    npcs[0].headPart->ApplyDamage(10, {}, {}, nullptr, false, false);
    EXPECT_TRUE(engine.log().contains("NPC body part hit without reference to its main AI"));
    EXPECT_FLOAT_EQ(npcs[0].damage->hitPoints, 100);
}

TEST_F(NpcTest, NotANumberDamageIsRefused) {
    yard = [this](engine::Scene& s) { npcs.push_back(npc(s, "Red", {0, 0, 6}, 2)); };
    start();
    // Subtracting NaN would turn the hit points into NaN, and since comparisons such as `<= 0` are
    // then false, the NPC could no longer die.
    npcs[0].damage->ApplyDamage(std::nanf(""), {}, {}, nullptr, false, false, nullptr, 0);
    EXPECT_FLOAT_EQ(npcs[0].damage->hitPoints, 100);
    EXPECT_TRUE(engine.log().contains("damage is not a number"));
}

}  // namespace
}  // namespace game::testing
